// Guarded steps of the ad kit: a stretch of ad work that catches any
// failure, writes it to the error log with its component as context (or
// drops it, for the steps that are silent by design) and lets the caller go
// on. Nothing is retried.
#pragma once
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/component.h"

namespace tr {

// Thrown inside a guarded step when something it needs is not there (no
// registered instance, no ad object): the guard logs it like any failure.
struct AdKitMissing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs `step`; a failure goes to the error log as "<what>: <reason>"
// (or just the reason) with `owner` as context. True when it ran through.
template <class F>
bool guardedStep(const Component& owner, F&& step, const char* what = nullptr) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    owner.logError(what ? std::string(what) + ": " + e.what() : std::string(e.what()));
  } catch (...) {
    owner.logError(what ? std::string(what) + ": unknown failure" : std::string("unknown failure"));
  }
  return false;
}

// Runs `step`; a failure is dropped without a log line.
template <class F>
bool silentStep(F&& step) {
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace tr
