// The argument of an operation called by name: none, or one int, float,
// bool, string or scene object. Scene bindings and delayed calls carry one.
#pragma once
#include <string>
#include <variant>

#include "platform/core/handle.h"

namespace tr {

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct OpArg {
  // Numbers are kept as double and converted to the operation's own kind.
  std::variant<std::monostate, double, bool, std::string, ObjectRef> value;

  OpArg() = default;
  OpArg(int v) : value(double(v)) {}            // NOLINT
  OpArg(double v) : value(v) {}                 // NOLINT
  OpArg(float v) : value(double(v)) {}          // NOLINT
  OpArg(bool v) : value(v) {}                   // NOLINT
  OpArg(std::string v) : value(std::move(v)) {}  // NOLINT
  OpArg(const char* v) : value(std::string(v)) {}  // NOLINT
  OpArg(ObjectRef v) : value(v) {}              // NOLINT

  bool empty() const { return value.index() == 0; }
};

}  // namespace tr
