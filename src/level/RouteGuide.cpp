#include "level/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/GameManager.h"
#include "level/LevelLayout.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace tr {
TR_REGISTER(RouteGuide)

void RouteGuide::reflect(TypeBuilder<RouteGuide>& t) {
  t.field("layout", &RouteGuide::layout)
      .field("arrow", &RouteGuide::arrow)
      .field("distanceLabel", &RouteGuide::distanceLabel)
      .field("lookAhead", &RouteGuide::lookAhead)
      .field("onRouteMetres", &RouteGuide::onRouteMetres)
      .field("offRouteMetres", &RouteGuide::offRouteMetres);
}

namespace {
Vec2 flat(Vec3 v) { return {v.x, v.z}; }
}  // namespace

float RouteGuide::metresLeft() const { return metresLeft_; }

float RouteGuide::toFinish(Vec3 car) const {
  // Along the road, either way; but never less than the straight way there.
  return std::max(std::abs(finishAlong_ - carAlong_), glm::length(flat(finishPoint_) - flat(car)));
}

float RouteGuide::project(Vec3 p, size_t from, size_t to, size_t* segment) const {
  const std::vector<Vec3>& r = layout->route();
  float best = std::numeric_limits<float>::max(), along = 0;
  for (size_t i = from; i + 1 < r.size() && i < to; ++i) {
    Vec2 a = flat(r[i]), b = flat(r[i + 1]), q = flat(p);
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-6f ? std::clamp(glm::dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
    float d = glm::length(a + ab * t - q);
    if (d < best) {
      best = d;
      along = cumulative_[i] + t * std::sqrt(len2);
      if (segment) *segment = i;
    }
  }
  return along;
}

Vec3 RouteGuide::pointAt(float along) const {
  const std::vector<Vec3>& r = layout->route();
  for (size_t i = 0; i + 1 < r.size(); ++i)
    if (cumulative_[i + 1] >= along) {
      float len = cumulative_[i + 1] - cumulative_[i];
      float t = len > 1e-6f ? (along - cumulative_[i]) / len : 0.f;
      return glm::mix(r[i], r[i + 1], std::clamp(t, 0.f, 1.f));
    }
  return r.back();
}

void RouteGuide::prepare() {
  prepared_ = true;
  const std::vector<Vec3>& r = layout->route();
  cumulative_.assign(r.size(), 0.f);
  for (size_t i = 1; i < r.size(); ++i) cumulative_[i] = cumulative_[i - 1] + glm::length(flat(r[i]) - flat(r[i - 1]));
  finishAlong_ = cumulative_.empty() ? 0 : cumulative_.back();
  finishPoint_ = r.empty() ? Vec3(0) : r.back();
  GameManager* gm = GameManager::Instance.get();
  GameObject* level = layout->activeLayout() ? layout->activeLayout().get() : gm ? gm->activeLevel().get() : nullptr;
  if (GameObject* finish = level ? level->findChild("Finish") : nullptr) {
    finishPoint_ = finish->transform().position();
    finishAlong_ = project(finishPoint_, 0, r.size(), nullptr);
  }
}

void RouteGuide::update() {
  LevelLayout* l = layout.get();
  GameManager* gm = GameManager::Instance.get();
  GameObject* car = gm ? gm->activeCar().get() : nullptr;
  bool shown = l && car && l->route().size() >= 2;
  if (GameObject* a = arrow.get(); a && a->activeSelf() != shown) a->setActive(shown);
  if (Text* t = distanceLabel.get(); t && !shown) t->setText("");
  if (!shown) return;
  if (!prepared_) prepare();
  Transform& ct = car->transform();
  // Near where the car was last: a few segments back and ahead, so a road
  // that passes itself does not make the guide jump.
  size_t from = segment_ > 3 ? segment_ - 3 : 0;
  // Off the road, far from every segment nearby, the guide keeps its place
  // on the route instead of jumping ahead to whatever segment is nearest.
  size_t seg = segment_;
  float along = project(ct.position(), from, segment_ + 8, &seg);
  auto off = [&](float a) { return glm::length(flat(pointAt(a)) - flat(ct.position())); };
  if (off(along) >= offRouteMetres) {
    // Far from the route near its last place, but on the road elsewhere (put
    // back after a fall, or back on the road after a long way across the
    // grass): the guide picks the car up where it is.
    size_t anySeg = seg;
    float anywhere = project(ct.position(), 0, l->route().size(), &anySeg);
    if (off(anywhere) < onRouteMetres) along = anywhere, seg = anySeg;
  }
  if (off(along) < offRouteMetres || carAlong_ == 0) {
    carAlong_ = along;
    segment_ = seg;
  }
  // Within a look-ahead of the finish (or past it), the finish itself.
  Vec3 aim = carAlong_ + lookAhead >= finishAlong_ ? finishPoint_ : pointAt(carAlong_ + lookAhead);
  Vec2 to = flat(aim) - flat(ct.position());
  Vec3 f = ct.forward();
  Vec2 fwd = glm::length(flat(f)) > 1e-3f ? glm::normalize(flat(f)) : Vec2(0, 1);
  Vec2 right(fwd.y, -fwd.x);  // the car's +x in the ground plane
  if (glm::length(to) > 0.5f) arrowDegrees_ = -glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, fwd)));
  if (auto* rt = arrow->getComponent<RectTransform>()) rt->rotation = arrowDegrees_;
  metresLeft_ = toFinish(ct.position());
  if (Text* t = distanceLabel.get()) t->setText(std::to_string(int(std::lround(metresLeft_))) + " m");
}

}  // namespace tr
