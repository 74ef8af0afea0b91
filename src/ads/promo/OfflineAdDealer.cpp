/*
 * Downloads cross-promotion images and keeps them under one shared memory budget. GetAds starts
 * one routine per creative of each switched-on group, and every such routine is the same Download
 * body, bound to a different address, image and flag through pointers to members. The routines run
 * side by side, and each checks the budget against what is held when its own image arrives.
 * dropUnshown gives memory back later, and a new GetAds is then needed to fetch those creatives
 * again.
 */
#include "ads/promo/OfflineAdDealer.h"

#include <algorithm>
#include <array>
#include <span>

#include "ads/core/AdsDataManager.h"
#include "ads/core/GuardedStep.h"

namespace tr {
TR_REGISTER(OfflineAdDealer)

namespace {

using D = AdsDataManager;
using Self = OfflineAdDealer;
using RoutineFn = Routine (Self::*)();

}  // namespace

void OfflineAdDealer::reflect(TypeBuilder<OfflineAdDealer>& t) {
  t.op("GetAds", &Self::GetAds)
      .routine("GetIconAdTexture1", &Self::GetIconAdTexture1)
      .routine("GetIconAdTexture2", &Self::GetIconAdTexture2)
      .routine("GetIconAdTexture3", &Self::GetIconAdTexture3)
      .routine("GetIconAdTexture4", &Self::GetIconAdTexture4)
      .routine("GetSmallAdTexture1", &Self::GetSmallAdTexture1)
      .routine("GetSmallAdTexture2", &Self::GetSmallAdTexture2)
      .routine("GetSmallAdTexture3", &Self::GetSmallAdTexture3)
      .routine("GetSmallAdTexture4", &Self::GetSmallAdTexture4)
      .routine("GetLargeAdTexture1", &Self::GetLargeAdTexture1)
      .routine("GetLargeAdTexture2", &Self::GetLargeAdTexture2)
      .routine("GetLargeAdTexture3", &Self::GetLargeAdTexture3)
      .routine("GetLargeAdTexture4", &Self::GetLargeAdTexture4)
      .routine("GetLoadingTexture", &Self::GetLoadingTexture)
      .routine("GetFailTexture", &Self::GetFailTexture)
      .routine("GetPauseTexture", &Self::GetPauseTexture)
      .routine("GetCompleteTexture", &Self::GetCompleteTexture)
      .routine("GetExitTexture", &Self::GetExitTexture);
}

void OfflineAdDealer::awake() { Instance.registerFirst(*this); }

void OfflineAdDealer::GetAds() {
  // Ties one configuration switch to the routines it allows. A group with a single creative fills
  // the first entry and leaves the other three null.
  struct Group {
    bool D::*onOff;
    std::array<RoutineFn, 4> routines;  // unused entries are null
  };
  // The table order is the order in which downloads are started, not the order in which they
  // finish.
  const Group groups[] = {
      {&D::OfflineIconBannerAdsOnOff,
       {&Self::GetIconAdTexture1, &Self::GetIconAdTexture2, &Self::GetIconAdTexture3, &Self::GetIconAdTexture4}},
      {&D::OfflineSmallBannerAdsOnOff,
       {&Self::GetSmallAdTexture1, &Self::GetSmallAdTexture2, &Self::GetSmallAdTexture3, &Self::GetSmallAdTexture4}},
      {&D::OfflineLargeBannerAdsOnOff,
       {&Self::GetLargeAdTexture1, &Self::GetLargeAdTexture2, &Self::GetLargeAdTexture3, &Self::GetLargeAdTexture4}},
      {&D::OfflineLoadingInterstitialAdsOnOff, {&Self::GetLoadingTexture}},
      {&D::OfflineFailInterstitialAdsOnOff, {&Self::GetFailTexture}},
      {&D::OfflinePausegInterstitialAdsOnOff, {&Self::GetPauseTexture}},
      {&D::OfflineCompleteInterstitialAdsOnOff, {&Self::GetCompleteTexture}},
      {&D::OfflineExitInterstitialAdsOnOff, {&Self::GetExitTexture}},
  };
  // Tested once up front so that a missing configuration gives one warning. Inside the loop the
  // same condition would end each group without a message.
  if (!AdsDataManager::Instance) {
    logWarning("no ad configuration: no cross-promotion image is downloaded");
    return;
  }
  // Each group is a step of its own, so an exception abandons the rest of that group only.
  for (const Group& g : groups)
    silentStep([&] {
      AdsDataManager* config = AdsDataManager::Instance.get();
      if (!config) throw AdKitMissing("no ad configuration");
      if (!(config->*g.onOff)) return;
      // A zero from startRoutine counts as a failed start. If the second icon cannot start, icons
      // three and four are not tried, the first keeps running, and the small banners come next.
      for (RoutineFn fn : g.routines)
        if (fn && startRoutine((this->*fn)()) == 0) throw AdKitMissing("a download could not start");
    });
}

// The three member pointers must belong to the same creative, since nothing here checks that they
// match. While the routine waits or downloads, the flag keeps its earlier value, so during a
// repeated GetAds the previous image stays usable until this download ends.
Routine OfflineAdDealer::Download(std::string D::*address, TexturePtr Self::*image, bool Self::*loaded) {
  // The address may come later (remote settings): look once per frame.
  co_await waitUntil([address] {
    // The configuration is tested before the address because it may not exist yet either. Both
    // must be present for the wait to end, and the request below relies on that.
    AdsDataManager* c = AdsDataManager::Instance.get();
    return c && !(c->*address).empty();
  });
  // A copy, so that the box of this creative does not change the limits the other downloads start
  // from.
  ImageRequestLimits fitted = limits;
  const Box box = boxFor(image);
  fitted.fitWidth = box.width;
  fitted.fitHeight = box.height;
  auto request = ImageRequest::create(AdsDataManager::Instance.get()->*address, fitted);
  co_await waitFor(request->send());
  // An answer that decodes to no image fails like a server error.
  if (request->isNetworkError() || request->isHttpError() || !request->texture()) {
    // The request's own text, unchanged; one naming the address should a
    // request end without one.
    logError(!request->error().empty() ? request->error()
                                       : "no image from " + request->url() + " (response code " +
                                             std::to_string(request->responseCode()) + ")");
    // This also clears a flag set by an earlier successful download. The earlier image stays in
    // its field and still counts toward the budget until it is replaced or dropped.
    this->*loaded = false;
    co_return;
  }
  // Within the budget, counting what this one replaces as freed.
  const TexturePtr& held = this->*image;
  // The subtraction cannot go below zero, because the replaced image is itself one of those
  // summed. With 7,760,640 bytes held, of which 90,000 are the old icon, others is 7,670,640.
  const size_t others = keptCreativeBytes() - (held ? held->rgba.size() : 0);
  // The size of the decoded pixels counts here, not the size of the downloaded file.
  const size_t bytes = request->texture()->rgba.size();
  // Filling the budget exactly is allowed. At four bytes a pixel, full boxes take 4 x 90,000 for
  // icons, 4 x 92,160 for small, 4 x 300,000 for large and 5 x 1,166,400 for interstitials. That
  // makes 7,760,640 of the default 8,388,608 bytes, so enlarging a box means checking this sum
  // again.
  if (others + bytes > creativeBudgetBytes) {
    logError("the image from " + request->url() + " (" + std::to_string(bytes) + " bytes decoded) does not fit " +
             "the creatives' memory budget of " + std::to_string(creativeBudgetBytes) + " bytes (" +
             std::to_string(others) + " in use)");
    this->*loaded = false;
    co_return;
  }
  // Only the dealer's share of the old image is released here. A slot still showing it keeps it
  // alive, and those pixels are no longer counted in the budget.
  this->*image = request->texture();
  // Only trivial captures in a wait: the wait outlives the routine's locals.
  ImageRequest* pending = request.get();
  co_await waitUntil([pending] { return pending->isDownloadDone(); });
  this->*loaded = true;
}

namespace {
using TextureField = OfflineAdDealer::TexturePtr OfflineAdDealer::*;
// These lists sort the creatives for boxFor and are summed by keptCreativeBytes. A creative left
// out of them would get the interstitial box and be missing from the sum, and the subtraction in
// Download could then wrap around.
const TextureField kIcons[] = {&Self::iconAdTexture1, &Self::iconAdTexture2, &Self::iconAdTexture3,
                               &Self::iconAdTexture4};
const TextureField kSmalls[] = {&Self::smallAdTexture1, &Self::smallAdTexture2, &Self::smallAdTexture3,
                                &Self::smallAdTexture4};
const TextureField kLarges[] = {&Self::largeAdTexture1, &Self::largeAdTexture2, &Self::largeAdTexture3,
                                &Self::largeAdTexture4};
// boxFor does not search this list, since interstitials are its remaining case. It is needed for
// the byte sum.
const TextureField kInterstitials[] = {&Self::exitInterAdTexture, &Self::loadingInterAdTexture,
                                       &Self::failInterAdTexture, &Self::pauseInterAdTexture,
                                       &Self::completeInterAdTexture};
// Pointers to members compare equal only when they name the same member, so this tests which field
// is meant and not which image it holds.
bool among(TextureField f, std::span<const TextureField> list) {
  return std::find(list.begin(), list.end(), f) != list.end();
}
}  // namespace

// Goes by the field's list, so iconAdTexture3 gives 150 x 150 and pauseInterAdTexture falls
// through to 720 x 405 with the default boxes.
OfflineAdDealer::Box OfflineAdDealer::boxFor(TexturePtr Self::*image) const {
  if (among(image, kIcons)) return iconBox;
  if (among(image, kSmalls)) return smallBox;
  if (among(image, kLarges)) return largeBox;
  return interstitialBox;
}

// Walks the image fields and ignores the flags, so an image whose flag is false still counts.
// Empty fields add nothing.
size_t OfflineAdDealer::keptCreativeBytes() const {
  size_t sum = 0;
  for (std::span<const TextureField> list : {std::span<const TextureField>(kIcons), std::span<const TextureField>(kSmalls),
                                             std::span<const TextureField>(kLarges),
                                             std::span<const TextureField>(kInterstitials)})
    for (TextureField f : list)
      if (const TexturePtr& t = this->*f) sum += t->rgba.size();
  return sum;
}

// clang-format off
Routine Self::GetIconAdTexture1() { return Download(&D::iconAdTextureWebAddress1, &Self::iconAdTexture1, &Self::iconAdTextureLoaded1); }
// The group and number must agree in all three arguments, or an image would be stored under
// another creative's flag. The wrappers take no arguments so that GetAds can hold them in one
// table.
Routine Self::GetIconAdTexture2() { return Download(&D::iconAdTextureWebAddress2, &Self::iconAdTexture2, &Self::iconAdTextureLoaded2); }
Routine Self::GetIconAdTexture3() { return Download(&D::iconAdTextureWebAddress3, &Self::iconAdTexture3, &Self::iconAdTextureLoaded3); }
Routine Self::GetIconAdTexture4() { return Download(&D::iconAdTextureWebAddress4, &Self::iconAdTexture4, &Self::iconAdTextureLoaded4); }
Routine Self::GetSmallAdTexture1() { return Download(&D::smallAdTextureWebAddress1, &Self::smallAdTexture1, &Self::smallAdTextureLoaded1); }
Routine Self::GetSmallAdTexture2() { return Download(&D::smallAdTextureWebAddress2, &Self::smallAdTexture2, &Self::smallAdTextureLoaded2); }
Routine Self::GetSmallAdTexture3() { return Download(&D::smallAdTextureWebAddress3, &Self::smallAdTexture3, &Self::smallAdTextureLoaded3); }
Routine Self::GetSmallAdTexture4() { return Download(&D::smallAdTextureWebAddress4, &Self::smallAdTexture4, &Self::smallAdTextureLoaded4); }
Routine Self::GetLargeAdTexture1() { return Download(&D::largeAdTextureWebAddress1, &Self::largeAdTexture1, &Self::largeAdTextureLoaded1); }
Routine Self::GetLargeAdTexture2() { return Download(&D::largeAdTextureWebAddress2, &Self::largeAdTexture2, &Self::largeAdTextureLoaded2); }
Routine Self::GetLargeAdTexture3() { return Download(&D::largeAdTextureWebAddress3, &Self::largeAdTexture3, &Self::largeAdTextureLoaded3); }
Routine Self::GetLargeAdTexture4() { return Download(&D::largeAdTextureWebAddress4, &Self::largeAdTexture4, &Self::largeAdTextureLoaded4); }
// Each interstitial kind has a single creative, so its names carry no number.
Routine Self::GetLoadingTexture() { return Download(&D::loadingInterAdTextureWebAddress, &Self::loadingInterAdTexture, &Self::loadingInterAdTextureLoaded); }
Routine Self::GetFailTexture() { return Download(&D::failInterAdTextureWebAddress, &Self::failInterAdTexture, &Self::failInterAdTextureLoaded); }
Routine Self::GetPauseTexture() { return Download(&D::pauseInterAdTextureWebAddress, &Self::pauseInterAdTexture, &Self::pauseInterAdTextureLoaded); }
Routine Self::GetCompleteTexture() { return Download(&D::completeInterAdTextureWebAddress, &Self::completeInterAdTexture, &Self::completeInterAdTextureLoaded); }
Routine Self::GetExitTexture() { return Download(&D::exitInterAdTextureWebAddress, &Self::exitInterAdTexture, &Self::exitInterAdTextureLoaded); }
// clang-format on

size_t OfflineAdDealer::dropUnshown() {
  size_t dropped = 0;
  auto drop = [&](TexturePtr& texture, bool& loaded) {
    // The dealer's own pointer accounts for a count of one. Anything above that means another
    // holder, such as the Image of a visible slot.
    if (!texture || texture.use_count() > 1) return;
    texture.reset();
    // Only creatives that were ready for use are counted. An image left behind by a failed repeat
    // download is freed too but not counted, so the result can be lower than the number of images
    // released.
    if (loaded) ++dropped;
    loaded = false;
  };
  // Each image must be paired with its own flag here. A new creative needs its own line, or low
  // memory would not release it.
  drop(exitInterAdTexture, exitInterAdTextureLoaded);
  drop(loadingInterAdTexture, loadingInterAdTextureLoaded);
  drop(failInterAdTexture, failInterAdTextureLoaded);
  drop(pauseInterAdTexture, pauseInterAdTextureLoaded);
  drop(completeInterAdTexture, completeInterAdTextureLoaded);
  drop(iconAdTexture1, iconAdTextureLoaded1);
  drop(smallAdTexture1, smallAdTextureLoaded1);
  drop(largeAdTexture1, largeAdTextureLoaded1);
  drop(iconAdTexture2, iconAdTextureLoaded2);
  drop(smallAdTexture2, smallAdTextureLoaded2);
  drop(largeAdTexture2, largeAdTextureLoaded2);
  drop(iconAdTexture3, iconAdTextureLoaded3);
  drop(smallAdTexture3, smallAdTextureLoaded3);
  drop(largeAdTexture3, largeAdTextureLoaded3);
  drop(iconAdTexture4, iconAdTextureLoaded4);
  drop(smallAdTexture4, smallAdTextureLoaded4);
  drop(largeAdTexture4, largeAdTextureLoaded4);
  return dropped;
}

}  // namespace tr
