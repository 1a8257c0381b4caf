// "How to play" from the main menu: the same panel as the pause panel's, opened by its button and closed
// by its close mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Ui.h"
#include "support/Harness.h"

namespace sw {
namespace {

std::vector<std::string> helpWords(test::Harness& h, const std::string& help) {
    std::vector<std::string> words;
    for (GameObject* line : h.object(help + "/Panel").transform().children()) {
        if (line->name() == "Line") {
            words.push_back(line->find("Words")->getComponent<Text>()->text);
        }
    }
    return words;
}

TEST(HelpSceneTest, TheMainMenuOpensAndClosesThePausePanelsHelp) {
    test::Harness game;
    game.load("Game");
    game.step(2);
    std::vector<std::string> inPlay = helpWords(game, "Canvas/PausePanel/Help");
    ASSERT_FALSE(inPlay.empty());

    test::Harness h;
    h.load("Menu");
    h.step(2);
    GameObject& help = h.object("Canvas/Help");
    EXPECT_FALSE(help.activeInHierarchy());
    h.press("Canvas/Main/HelpButton");
    EXPECT_TRUE(help.activeInHierarchy());
    EXPECT_EQ(helpWords(h, "Canvas/Help"), inPlay);
    h.press("Canvas/Help/Panel/Close");
    EXPECT_FALSE(help.activeInHierarchy());
    // And again: the button opens it each time.
    h.press("Canvas/Main/HelpButton");
    EXPECT_TRUE(help.activeInHierarchy());
}

} // namespace
} // namespace sw
