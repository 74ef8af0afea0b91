// Class-wide instances: the few static fields the game keeps across scene
// loads (...). Each one is put back to its starting value
// in ONE place, when an Engine starts (first thing in its constructor, before
// any service or scene exists), so a second engine in the same process starts
// exactly as the first did.
//
// To register, write in the component's .cpp, at namespace scope, one block
// per class that owns such fields:
//
//   TR_RESET_ON_ENGINE_START(GameManager) {
//     GameManager::Instance.reset();
//   }
//
// The name only has to be unique in that .cpp. A reset function runs on the
// main thread with no engine yet current: it only assigns plain values (no
// engine service, no log, no scene or world access). Resets run in link
// order; none may depend on another.
//
// A registrar object does the same where a macro does not fit:
//   static const tr::InstanceReset kResetMine(&resetMine);
#pragma once

namespace tr {

class InstanceReset {
 public:
  using Fn = void (*)();
  // Adds `fn` to the resets every new Engine runs. Meant for static objects.
  explicit InstanceReset(Fn fn);
  // Runs every registered reset (the Engine constructor calls this).
  static void runAll();
  static int count();
};

}  // namespace tr

#define TR_RESET_CAT2(a, b) a##b
#define TR_RESET_CAT(a, b) TR_RESET_CAT2(a, b)
#define TR_RESET_ON_ENGINE_START(name)                                                          \
  static void TR_RESET_CAT(tr_instance_reset_, name)();                                         \
  [[maybe_unused]] static const ::tr::InstanceReset TR_RESET_CAT(tr_instance_reset_reg_, name)( \
      &TR_RESET_CAT(tr_instance_reset_, name));                                                 \
  static void TR_RESET_CAT(tr_instance_reset_, name)()
