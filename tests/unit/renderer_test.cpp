#include "app/renderer.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(Renderer, SoftwareRenderersAreNotComposited) {
  struct Case {
    const char* renderer;
    Acceleration want;
  };
  // GL_RENDERER texts as Mesa and the vendors' drivers give them.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.7, 256 bits)", Acceleration::never},
      {"LLVMPIPE (LLVM 19.1.7, 128 bits)", Acceleration::never},
      {"softpipe", Acceleration::never},
      {"Software Rasterizer", Acceleration::never},
      {"Mesa DRI swrast", Acceleration::never},
      {"Google SwiftShader", Acceleration::never},
      {"virgl (LLVMPIPE (LLVM 15.0.7, 256 bits))", Acceleration::never},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Acceleration::always},
      {"AMD Radeon RX 6700 XT (radeonsi, navi22, LLVM 15.0.7, DRM 3.54, 6.5.0-14-generic)", Acceleration::always},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", Acceleration::always},
      {"virgl (NVIDIA GeForce GTX 1080/PCIe/SSE2)", Acceleration::always},
      {"Mali-G52 (Panfrost)", Acceleration::always},
      {"", Acceleration::always},
  };
  for (const auto& c : cases) EXPECT_EQ(acceleration(std::string(c.renderer)), c.want) << c.renderer;
  EXPECT_EQ(acceleration(std::nullopt), Acceleration::always);
}

TEST(Renderer, TheUsersChoiceWinsOnlyWhenItIsOneOfTheTwo) {
  EXPECT_EQ(chosen(std::string("always")), Acceleration::always);
  EXPECT_EQ(chosen(std::string("Never")), Acceleration::never);
  for (auto text : {"auto", "", "yes", "never "}) EXPECT_EQ(chosen(std::string(text)), std::nullopt) << text;
  EXPECT_EQ(chosen(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tw
