// The close control of a cross-promotion interstitial: its Close operation
// (bound to the template's close button) destroys `target`, the whole
// interstitial copy; references inside the template follow each copy.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class OfflineInterAdClose : public Component {
 public:
  TR_COMPONENT(OfflineInterAdClose)
  ObjectRef target;  // empty = this object

  void Close();

  static void reflect(TypeBuilder<OfflineInterAdClose>& t) {
    t.field("target", &OfflineInterAdClose::target).op("Close", &OfflineInterAdClose::Close);
  }
};

}  // namespace tr
