// The level and garage scene entries that place the props content, as the
// scene files should hold them. Tests load them around stand-ins for the
// other scene content they refer to (the level HUD's paint panel and
// button, the complete panel, the object shown when the level finishes and
// the garage's car holder).
#pragma once
#include <nlohmann/json.hpp>

namespace tr::test::entries {

inline nlohmann::json worldProps() { return nlohmann::json::parse(R"({"prefab": "props/WorldProps"})"); }
inline nlohmann::json freeDrive() { return nlohmann::json::parse(R"({"prefab": "props/FreeDrive"})"); }

inline nlohmann::json skyBoxes() {
  return nlohmann::json::parse(R"({
    "name": "SkyBoxes",
    "components": [{
      "type": "ChangeSkyBoxes",
      "sky_City": "sky_City", "sky_Mountains": "sky_Mountains", "sky_Desert": "sky_Desert",
      "sky_Meadows": "sky_Meadows", "sky_Night": "sky_Night",
      "color_Change_Panel": "@LevelCanvas/ColorChangePanel",
      "Color_Change_Button": "@LevelCanvas/ColorChangeButton#Button"
    }]
  })");
}

// The paint button's binding.
inline nlohmann::json paintButtonClick() {
  return nlohmann::json::parse(R"([{"target": "@SkyBoxes#ChangeSkyBoxes", "op": "_EnableColorPanel"}])");
}

// A child of the complete panel.
inline nlohmann::json finishPicture() { return nlohmann::json::parse(R"({"prefab": "props/FinishPicture"})"); }

// A child of the object the level switches on at the finish (the fireworks
// of FinishPointPar[0]), placed where it sees the car.
inline nlohmann::json finishShot() {
  return nlohmann::json::parse(R"({
    "name": "FinishShot",
    "position": [0, 0, 0],
    "components": [
      {"type": "Camera", "fieldOfView": 60, "depth": -5},
      {"type": "ScreenShootCapture", "targetImg": "@LevelCanvas/LevelCompletePanel/FinishPicture#RawImage"}
    ]
  })");
}

// garage.json: the "Main Camera" entry with the orbit camera in place of the
// turning Garage component (both set the camera's place every frame, so
// one of them only): the player turns the view round the car on CarSpot.
inline nlohmann::json garageOrbit() {
  return nlohmann::json::parse(R"({
    "name": "Main Camera",
    "tag": "MainCamera",
    "position": [0, 2.2, -7.2],
    "rotation": [15, 0, 0],
    "components": [
      {"type": "Camera", "fieldOfView": 50},
      {"type": "AllDirectionCamera", "target": "@CarSpot", "distance": 7.45,
       "distanceMin": 4.5, "distanceMax": 11, "yMinLimit": 3, "yMaxLimit": 50, "xSpeed": 40, "ySpeed": 80}
    ]
  })");
}

}  // namespace tr::test::entries
