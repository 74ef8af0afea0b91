// A coin counter: shows the stored "Coins" on `amount` and follows every
// change as it happens, whoever made it (a pickup, a level reward, a video,
// a purchase). A rise shows "+N" on `gain` for a moment; with countSeconds
// above 0 the amount counts up to the new balance instead of jumping, so a
// reward is seen landing. A drop shows at once.
//
// The counter starts from the balance held when it is enabled, so a panel
// that opens and then pays (the complete panel) counts its reward in. The
// count and the "+N" run on real time (the finish stops the game clock) and
// hold while a full-screen ad covers the screen, so the "+N" a video's grant
// raised is there when the video closes. Every screen that shows the balance
// carries one, so all of them show the same figure: the one the store holds.
#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Text;

class CoinBalanceLabel : public Component {
 public:
  TR_COMPONENT(CoinBalanceLabel)

  Ref<Text> amount;          // the balance in decimal digits
  ObjectRef gain;            // shown with "+N" on its first text while a rise is fresh; may be empty
  float countSeconds = 0;    // real seconds a rise takes to count in; 0 = at once
  float gainSeconds = 1.6f;  // real seconds "+N" stays up after the last rise

  // The figure on `amount` now (mid-count while a rise counts in).
  int32_t shown() const { return shown_; }
  // The balance the counter is heading for: "Coins" as last read.
  int32_t target() const { return target_; }

  void onEnable() override;
  void update() override;
  static void reflect(TypeBuilder<CoinBalanceLabel>& t);

 private:
  void write();
  int32_t shown_ = 0;
  int32_t target_ = 0;
  int32_t countFrom_ = 0;  // where the running count started
  double countAge_ = 0;    // real seconds into the running count
  int64_t gainSum_ = 0;    // the rises added up while "+N" is up
  double gainAge_ = -1;    // real seconds since the last rise; < 0 = "+N" hidden
};

}  // namespace tr
