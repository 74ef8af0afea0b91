// The garage: stepping through the ordered car list, ownership ("Car" keys),
// buying with coins, the reward-video unlock, painting the car shown, and
// taking the car shown on to the mode panel ("Color").
#include <memory>
#include <string>

#include "menu/MenuHandler.h"
#include "ads/rewarded/RewardedVideoManager.h"
#include "menu/UtilityHelper.h"
#include "menu/show.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"

namespace tr {

void MenuHandler::DeactvatePlayers() {
  for (auto& car : playerCarsData) setShown(car.playerCar, false);
}

void MenuHandler::ChangeCar_Next() {
  int n = int(playerCarsData.size());
  if (n == 0) return;
  DeactvatePlayers();
  int c = whichCarIsActive;
  setShown(playerCarsData[size_t(c < n - 1 ? c + 1 : 0)].playerCar, true);
  CheckWhetherCarIsLocked();
}

void MenuHandler::ChangeCar_Back() {
  int n = int(playerCarsData.size());
  if (n == 0) return;
  DeactvatePlayers();
  int c = whichCarIsActive;
  // A stale index beyond the list wraps like the first car would.
  setShown(playerCarsData[size_t(c - 1 >= 0 && c - 1 < n ? c - 1 : n - 1)].playerCar, true);
  CheckWhetherCarIsLocked();
}

void MenuHandler::PlayerCarDetector() {
  for (size_t i = 0; i < playerCarsData.size(); ++i) {
    GameObject* car = playerCarsData[i].playerCar.get();
    if (car && car->activeInHierarchy()) {
      whichCarIsActive = int32_t(i);
      Prefs::setInt(keys::Color, int32_t(i));
    }
  }
}

void MenuHandler::showOwnedControls(bool owned) {
  if (GameObject* next = nextPanelButton.get())
    if (Button* b = next->getComponent<Button>()) b->setInteractable(owned);
  setShown(Lock, !owned);
  setShown(PurchaseButton, !owned);
  setShown(PriceObj, !owned);
}

void MenuHandler::CheckWhetherCarIsLocked() {
  PlayerCarDetector();
  bool owned = Prefs::getInt(Prefs::key(keys::Car, whichCarIsActive)) != 0;
  showOwnedControls(owned);
  if (owned) return;
  if (whichCarIsActive < 0 || size_t(whichCarIsActive) >= playerCarsData.size()) return;
  if (GameObject* tag = PriceObj.get())
    if (Text* price = tag->getComponentInChildren<Text>(true))
      price->setText(std::to_string(playerCarsData[size_t(whichCarIsActive)].playerCarPrice));
}

void MenuHandler::Purchase() {
  if (whichCarIsActive < 0 || size_t(whichCarIsActive) >= playerCarsData.size()) return;
  int32_t price = playerCarsData[size_t(whichCarIsActive)].playerCarPrice;
  if (Prefs::getInt(keys::Coins) < price) {
    startRoutine(UtilityHelper::ShowObjectForShortTime(lowCashPanel, 0.2f, 1.5f));
    return;
  }
  UtilityHelper::AddDeductCash(-price);
  UnlockCar();
}

void MenuHandler::UnlockCar() {
  Prefs::setInt(Prefs::key(keys::Car, whichCarIsActive), 1);
  showOwnedControls(true);
  // Players expect the balance they see to be the balance they have: a
  // purchase and a video reward both change it.
  ShowCurrency();
}

void MenuHandler::WatchVideo_ToUnlockCar() {
  // The store records what was asked for; the kit is told directly, and its
  // report of the reward earned unlocks the car shown by then.
  Prefs::setString(keys::Reward, "Car");
  if (RewardedVideoManager* videos = RewardedVideoManager::Instance.get()) videos->ShowAd("Car");
}

void MenuHandler::ShowCurrency() {
  if (Text* t = cashText.get()) t->setText(std::to_string(Prefs::getInt(keys::Coins)));
}

void MenuHandler::GarageSelect() {
  setShown(GaragePanel, false);
  PlayerCarDetector();
  ModeCompleteCheck();
  setShown(ModePanel, true);
}

Material* MenuHandler::paintOfCarShown() {
  int active = -1;
  for (size_t i = 0; i < playerCarsData.size() && active < 0; ++i) {
    GameObject* car = playerCarsData[i].playerCar.get();
    if (car && car->activeInHierarchy()) active = int(i);
  }
  if (active < 0) return nullptr;
  GameObject& car = *playerCarsData[size_t(active)].playerCar;
  MeshRenderer* body = nullptr;
  for (MeshRenderer* r : car.getComponentsInChildren<MeshRenderer>(false))
    if (r->gameObject().name().find("body") != std::string::npos) {
      body = r;
      break;
    }
  if (!body) return nullptr;
  // Cars from position 3 on carry several body materials; their paintable
  // one is named "bodycolor".
  const char* wanted = active >= 3 ? "bodycolor" : "body";
  // The paint goes on the car body's shared material, the one the level's
  // copy of this car draws with too: the engine's material library keeps it
  // for the run, so the level shows the paint and the garage still shows it
  // when the player comes back. Nothing is stored.
  for (const std::shared_ptr<Material>& m : body->materials)
    if (m && m->name.find(wanted) != std::string::npos) return m.get();
  return nullptr;
}

void MenuHandler::PlayerBodyColorChnage(ObjectRef color) {
  GameObject* swatch = color.get();
  Image* swatchImage = swatch ? swatch->getComponent<Image>() : nullptr;
  if (!swatchImage) return;
  if (Material* m = paintOfCarShown()) m->color = swatchImage->color;
}

}  // namespace tr
