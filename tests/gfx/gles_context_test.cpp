// The phone's context on this machine: an OpenGL ES 3.0 context can be had
// (so the pixel suites' "Gles" halves cannot all skip unnoticed), names
// itself in the log, and compiles the shaders as "#version 300 es". The GL
// loader holds only OpenGL ES 3.0 entry points, and the code calls GL through
// nothing else.
//
// <GLES3/gl3.h> comes first with its prototypes on: it declares exactly the
// ES 3.0 functions, so each loader entry can be checked against one.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/glsl_source.h"
#include "platform/gfx/window.h"
#include "support/offscreen_renderer.h"

namespace tr::test {
namespace {

// Every loader entry has the type of the ES 3.0 function of its name; an entry
// for a desktop-only or later function does not compile here.
#define TR_GL_IS_ES30(type, name) \
  static_assert(std::is_same_v<type, decltype(&gl##name)>, "gl" #name " is not an OpenGL ES 3.0 entry point");
TR_GL_FUNCTIONS(TR_GL_IS_ES30)
#undef TR_GL_IS_ES30

std::set<std::string> loaderNames() {
  std::set<std::string> names;
#define TR_GL_NAME(type, name) names.insert(#name);
  TR_GL_FUNCTIONS(TR_GL_NAME)
#undef TR_GL_NAME
  return names;
}

TEST(GlesContext, IsAvailableHereAndNamedInTheLog) {
  LogCapture log;
  std::string why;
  auto renderer = openOffscreenRenderer(64, 64, &why, GlFlavor::Es);
  ASSERT_TRUE(renderer) << "no OpenGL ES 3.0 context on the off-screen driver, so every Gles test skips: " << why;
  EXPECT_EQ(renderer->window().flavor(), GlFlavor::Es);
  EXPECT_EQ(renderer->device().describe().rfind("OpenGL ES 3.", 0), 0u) << renderer->device().describe();
  EXPECT_TRUE(log.contains("asked for OpenGL ES 3.0, got OpenGL ES 3.")) << "the log names the context it got";
}

TEST(GlesContext, DesktopRunsStayOnDesktopGl) {
  LogCapture log;
  std::string why;
  auto renderer = openOffscreenRenderer(64, 64, &why, GlFlavor::Desktop);
  ASSERT_TRUE(renderer) << why;
  EXPECT_EQ(renderer->device().describe().rfind("OpenGL ES", 0), std::string::npos) << renderer->device().describe();
  EXPECT_TRUE(log.contains("asked for OpenGL 3.3 core, got "));
}

TEST(GlesContext, ShadersAreHeadedForTheContextTheyCompileOn) {
  const std::string es = glslSource("void main() {}\n", true);
  EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
  EXPECT_NE(es.find("precision highp float;"), std::string::npos);
  EXPECT_NE(es.find("precision highp int;"), std::string::npos);
  EXPECT_EQ(glslSource("void main() {}\n", false).rfind("#version 330 core\n", 0), 0u);
}

// Where the code calls GL: members of a GlApi ("gl.", "gl_.", "gl()->"),
// or, wrongly, a gl function by its own name or a header of desktop GL.
struct GlCallSite {
  std::string where;
  std::string name;
};

// A function of our own whose name starts like a GL one ("glString"): its
// definition, a return type before the name and a body after it.
const std::regex kOwnDefinition(R"(^\s*[\w:<>,&*\s]*[\w>&*]\s+(gl[A-Z][A-Za-z0-9]*)\s*\([^;]*\)\s*(const\s*)?\{)");

std::vector<GlCallSite> scanGlCalls(const std::filesystem::path& file, std::vector<std::string>* faults,
                                    const std::set<std::string>& own = {}) {
  static const std::regex member(R"(\bgl_?(?:\.|\(\)\.|->)([A-Z][A-Za-z0-9]*)\s*\()");
  static const std::regex direct(R"((^|[^\w.>:"])(gl[A-Z][A-Za-z0-9]*)\s*\()");
  static const std::regex header(R"(#\s*include\s*[<"](GL/|GLES2/|GLES3/gl3[12]|SDL2?/SDL_opengl|SDL_opengl))");
  std::vector<GlCallSite> calls;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const std::string where = file.filename().string() + ":" + std::to_string(n);
    for (std::sregex_iterator it(line.begin(), line.end(), member), end; it != end; ++it)
      calls.push_back({where, (*it)[1]});
    for (std::sregex_iterator it(line.begin(), line.end(), direct), end; it != end; ++it)
      if (!own.count((*it)[2])) {
        faults->push_back(where + " calls GL by name, past the loader: " + line);
        break;
      }
    if (std::regex_search(line, header)) faults->push_back(where + " includes a GL header other than ES 3.0's: " + line);
  }
  return calls;
}

TEST(GlLoader, TheCodeCallsOnlyWhatTheLoaderLoads) {
  const std::set<std::string> loaded = loaderNames();
  std::vector<std::string> faults;
  size_t calls = 0;
  const std::filesystem::path src = std::filesystem::path(TR_ASSET_DIR) / ".." / "src";
  std::vector<std::filesystem::path> files;
  std::set<std::string> own;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    files.push_back(entry.path());
    std::ifstream in(entry.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, m, kOwnDefinition)) own.insert(m[1]);
  }
  for (const std::filesystem::path& file : files) {
    for (const GlCallSite& c : scanGlCalls(file, &faults, own)) {
      ++calls;
      if (!loaded.count(c.name)) faults.push_back(c.where + " calls gl" + c.name + ", which the loader does not load");
    }
  }
  EXPECT_GT(calls, 100u) << "the scan found the renderer's calls";
  std::ostringstream all;
  for (const std::string& f : faults) all << f << "\n";
  EXPECT_TRUE(faults.empty()) << all.str();
}

TEST(GlLoader, ScanCatchesCallsPastTheLoader) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tr_gl_scan_probe.cpp";
  {
    std::ofstream out(file);
    out << "#include <GL/gl.h>\n"
        << "void f(const GlApi& gl) { gl.Viewport(0, 0, 1, 1); gl.PolygonMode(1, 2); glFinish(); glOwn(); }\n"
        << "const char* n = \"glViewport\"; // glFinish() in a comment is still a call to look at\n";
  }
  std::vector<std::string> faults;
  const auto calls = scanGlCalls(file, &faults, {"glOwn"});
  std::filesystem::remove(file);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "Viewport");
  EXPECT_EQ(calls[1].name, "PolygonMode");
  EXPECT_FALSE(loaderNames().count("PolygonMode"));
  EXPECT_EQ(faults.size(), 3u);  // the header, glFinish() in code and in the comment
}

}  // namespace
}  // namespace tr::test
