// The two contexts every renderer pixel test runs on: desktop OpenGL 3.3 core
// and the phone's OpenGL ES 3.0. Suites use these as their parameter so each
// test appears once per context ("…/Gl", "…/Gles").
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/gfx/window.h"

namespace tr::test {

inline auto glFlavors() { return ::testing::Values(GlFlavor::Desktop, GlFlavor::Es); }

inline std::string glFlavorLabel(GlFlavor f) { return f == GlFlavor::Es ? "Gles" : "Gl"; }

inline std::string glFlavorTestName(const ::testing::TestParamInfo<GlFlavor>& info) {
  return glFlavorLabel(info.param);
}

// A fixture (with a virtual `GlFlavor flavor() const`) run once per context.
template <class Base>
class EachContext : public Base, public ::testing::WithParamInterface<GlFlavor> {
 protected:
  GlFlavor flavor() const override { return GetParam(); }
};

// The same for a suite with a table of cases of its own: each case on each
// context; tests read their case through param(). Cases have a `name`.
template <class Base, class Case>
class EachContextAndCase : public Base, public ::testing::WithParamInterface<std::tuple<GlFlavor, Case>> {
 protected:
  GlFlavor flavor() const override { return std::get<0>(this->GetParam()); }
  const Case& param() const { return std::get<1>(this->GetParam()); }
};

template <class Case>
std::string caseOnContextName(const ::testing::TestParamInfo<std::tuple<GlFlavor, Case>>& info) {
  return std::string(std::get<1>(info.param).name) + glFlavorLabel(std::get<0>(info.param));
}

}  // namespace tr::test
