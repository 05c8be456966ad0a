/*
 * Checks two text decisions about the renderer: which setting words are accepted, and which GL
 * renderer names mean drawing on the processor. Both are tables of cases, so a new word or driver
 * name needs only a new row.
 */
#include "platform/render/RendererChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererChoice, ReadsTheThreeNamesOnly) {
  struct Case {
    const char* text;
    bool ok;
    RendererChoice::Kind kind;
  };
  // Matching is exact: capitals, a shortened word and empty text are all refused. In refused rows
  // the kind is only a filler, since it is compared only after a successful parse.
  const Case cases[] = {{"auto", true, RendererChoice::Kind::Auto},         {"gpu", true, RendererChoice::Kind::Gpu},
                        {"software", true, RendererChoice::Kind::Software}, {"GPU", false, RendererChoice::Kind::Auto},
                        {"", false, RendererChoice::Kind::Auto},            {"soft", false, RendererChoice::Kind::Auto}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RendererChoice::Kind kind = RendererChoice::Kind::Auto;
    EXPECT_EQ(RendererChoice::Parse(c.text, kind), c.ok);
    if (c.ok) {
      EXPECT_EQ(kind, c.kind);
      EXPECT_STREQ(RendererChoice::Name(kind), c.text);
    }
  }
}

// GL's renderer names as Mesa and the drivers report them: only those drawn on the processor
// send the window to the software path.
TEST(RendererChoice, TellsProcessorGlFromAGraphicsCard) {
  struct Case {
    const char* name;
    bool software;
  };
  // The Radeon name contains "LLVM" just as the llvmpipe one does, so that word alone must not
  // count as software. An empty name counts as a graphics card.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RendererChoice::IsSoftwareGl(c.name), c.software);
  }
}

}  // namespace
