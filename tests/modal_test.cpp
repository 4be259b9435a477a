// The modal loop: keys, clicks and the idle step.
#include "Modal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Fixture.h"

namespace {

class ModalTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenShell();
    SetButton(go, 100, 100, 92, 22, "&Go");
    DrawButton(go);
  }
  std::string ClickGo() const {
    // The middle of the button, in whole pixels: with x and y 100, width 92 and height 22 this is
    // "click 146 111".
    return "click " + std::to_string(go.x + go.width / 2) + " " +
           std::to_string(go.y + go.height / 2);
  }
  enum class Act { Go };
  ButtonRecord go;
};

TEST_F(ModalTest, IdleRunsOnlyInPassesWithoutAKeyOrAClickAndMayEndTheLoop) {
  // Three inputs, each of which must reach the step as an event of its own and in this order.
  Script("key a\n" + ClickGo() + "\nkey b");
  std::vector<std::string> keys;
  bool keyed = false;
  int idles = 0;
  // Carries the loop's value out of the lambda, since Run's own return value is compared with -1.
  int result = 0;
  ControlList<Act> controls = {ButtonControl(go, Act::Go)};
  ASSERT_EQ(Run([&] {
              result = RunModal(
                  controls,
                  [&](const ModalEvent<Act>& event) -> std::optional<int> {
                    // Noted in every call of the step, so a pass without input sets it back to
                    // false.
                    keyed = !event.Idle();
                    if (event.action) keys.push_back("go");
                    if (!event.key.empty()) keys.push_back(event.key);
                    return std::nullopt;
                  },
                  [&]() -> std::optional<int> {
                    // Holds only if the step also runs in passes without input, and before the
                    // idle step; otherwise the flag would still be true from the last key or
                    // click.
                    EXPECT_FALSE(keyed);
                    ++idles;
                    // The step never returns a value, so only this 7 can end the loop, once "a",
                    // "go" and "b" have all arrived.
                    if (keys.size() == 3) return 7;
                    return std::nullopt;
                  });
            }),
            -1);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "go", "b"}));
  EXPECT_GT(idles, 0);
}

TEST_F(ModalTest, AnIdleStepWithoutAValueLeavesTheEndToTheStep) {
  Script("key x");
  int idles = 0;
  int result = 0;
  ControlList<Act> controls = {ButtonControl(go, Act::Go)};
  ASSERT_EQ(Run([&] {
              // The idle callable here returns nothing, which RunModal must accept as "go on"; the
              // 3 for the key x is the only way out.
              result = RunModal(
                  controls,
                  [](const ModalEvent<Act>& event) -> std::optional<int> {
                    if (event.key == "x") return 3;
                    return std::nullopt;
                  },
                  [&] { ++idles; });
            }),
            -1);
  EXPECT_EQ(result, 3);
}

}  // namespace
