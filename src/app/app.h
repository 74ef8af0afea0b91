// Runs the game for a parsed command line; returns the process exit code.
#pragma once
#include <string>
#include <vector>

#include "app/cli.h"
#include "platform/ui/layout_check.h"

namespace tr {

class Engine;
class GameObject;

int runApp(const CliOptions& options);

// Modes of their own (each in its own file).
int runCheckLevels(Engine& engine, const CliOptions& options);
int runDemo(Engine& engine, const CliOptions& options);
int runPrintAdConfig(Engine& engine, const CliOptions& options);
// What --print-ad-config prints, for the ad configuration of the loaded
// start-up scene and the remote values delivered so far; empty without one.
std::string adConfigListing(Engine& engine);
int runCheckLayout(Engine& engine, const CliOptions& options);
// Every panel of the menu scenes and the level, each shown in turn, checked
// at the current screen size and safe area (UiScreen).
std::vector<LayoutFault> checkEveryPanel(Engine& engine);
// One open panel, under the banners shown now, then with each sub-panel its
// buttons open (through a PanelSwitch) open in turn, and its level grids
// showing each mode.
std::vector<LayoutFault> checkPanelAndSubPanels(Engine& engine, GameObject& panel, const std::string& name);
int runPrintGhosts(Engine& engine);

// Backends, installed by the app for window or headless runs. Each returns
// false (with the reason in *why) when it cannot start.
bool installRenderer(Engine& engine, const CliOptions& options, std::string* why);
void installPhysics(Engine& engine);
void installAudio(Engine& engine, bool headless);
// The ad networks, the remote settings service and web requests; false
// (with the reason) for an ad simulation file that cannot be used.
bool installAdServices(Engine& engine, const CliOptions& options, std::string* why);
int runAdShowcase(Engine& engine, const CliOptions& options);

}  // namespace tr
