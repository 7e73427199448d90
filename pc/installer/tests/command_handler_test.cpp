/*
 * Drives the installer's command handler directly, with no page or engine window. Each test builds
 * an Invocation that carries an Answer channel and hands it to installer_invoke_handler, together
 * with the Profile's Engine, a Runtime and the Profile's progress sink. It then blocks on the
 * Answer until the handler settles it. A null result from call means the handler did not take that
 * name. The Profile records every progress step under a mutex, so tests can check which steps ran
 * and in what order, even across calls made back to back.
 */
#include "installer/src/command_handler.hpp"

#include <gtest/gtest.h>

#include <future>

#include "installer/tests/install_fixture.hpp"

namespace zumi::installer::test {
namespace {

// One call's answer, awaited by the test.
class Answer : public AnswerChannel {
  public:
    void resolve(Json value) override { settle({true, std::move(value)}); }
    // Keeps the answer's JSON text as written, so a test can compare it byte for byte, including
    // the order of its members; the parsed value still settles the future.
    void resolve(JsonText value) override {
        text = value.text();
        settle({true, Json::parse(value.text())});
    }
    void reject(Json value) override { settle({false, std::move(value)}); }

    // A shared_future lets wait be called more than once; get blocks until settle has set the
    // promise.
    std::pair<bool, Json> wait() { return future_.get(); }
    std::string text;  // an answer written as JSON text, as written

  private:
    // The handler may settle from another thread, so the lock makes resolve and reject race-free.
    void settle(std::pair<bool, Json> answer) {
        std::lock_guard lock(mutex_);
        // Only the first outcome counts: a second set_value on a satisfied promise would throw
        // future_error, so done_ turns later answers into no-ops.
        if (!done_) promise_.set_value(std::move(answer));
        done_ = true;
    }
    std::mutex mutex_;
    bool done_ = false;
    std::promise<std::pair<bool, Json>> promise_;
    // Declared after promise_, so promise_ is already constructed when get_future runs here.
    std::shared_future<std::pair<bool, Json>> future_ = promise_.get_future().share();
};

class CommandHandler : public ::testing::Test {
  protected:
    CommandHandler() {
        // The Profile owns the Engine; the empty deleter lets the handler hold a shared_ptr
        // without ever freeing it, so the fixture must outlive the handler's work.
        engine_ = std::shared_ptr<const Engine>(&profile.engine(), [](const Engine*) {});
    }

    // Calls the handler; none when it did not take the call.
    std::shared_ptr<Answer> call(std::string name, Json args = Json::object()) {
        auto answer = std::make_shared<Answer>();
        const Invocation invocation(nullptr, std::move(name), std::move(args), "main", answer);
        // A false return means the name is not one of the handler's; the Answer is then dropped
        // unsettled.
        if (!installer_invoke_handler(invocation, engine_, runtime, profile.progress())) {
            return nullptr;
        }
        return answer;
    }

    Profile profile;
    Runtime runtime;
    std::shared_ptr<const Engine> engine_;
};

TEST_F(CommandHandler, TakesExactlyTheFourNames) {
    // Names must match exactly: other case, surrounding spaces, suffixes, near misses and
    // plugin-style commands all fall through.
    for (const char* name : {"Info", "INFO", "info ", " info", "infos", "launch\n", "Install",
                             "uninstal", "uninstall2", "", "plugin:window|close"}) {
        EXPECT_EQ(call(name), nullptr) << name;
    }
    auto info = call("info");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->wait().first);
    // For a fresh profile, info reports install mode, the scratch install folder, the version and
    // installed false, in this member order.
    EXPECT_EQ(info->text, "{\"mode\":\"install\",\"dir\":\"" + profile.dir().string() +
                              "\",\"version\":\"0.1.0\",\"installed\":false}");
}

TEST_F(CommandHandler, InstallNeedsABooleanDesktopBeforeAnyStep) {
    // A desktop that is missing, a string, a number or null is rejected with a string message.
    for (Json args : {Json::object(), Json{{"desktop", "true"}}, Json{{"desktop", 1}},
                      Json{{"desktop", nullptr}}}) {
        auto answer = call("install", args);
        ASSERT_NE(answer, nullptr);
        auto [resolved, value] = answer->wait();
        EXPECT_FALSE(resolved) << args;
        EXPECT_TRUE(value.is_string()) << args;
    }
    // With the runtime shut down, no step was recorded and the install folder was never made: the
    // argument check comes before the first step.
    runtime.shutdown();
    EXPECT_TRUE(profile.steps().empty());
    EXPECT_FALSE(fs::exists(profile.dir()));
}

TEST_F(CommandHandler, LaunchWithoutAClientIsRefusedWithTheOsErrorText) {
    auto answer = call("launch");
    ASSERT_NE(answer, nullptr);
    auto [resolved, value] = answer->wait();
    EXPECT_FALSE(resolved);
    // The refusal carries the OS text for a missing file, followed by its error number.
    EXPECT_EQ(value, "No such file or directory (os error 2)");
}

TEST_F(CommandHandler, InstallAndUninstallAnswerWhenTheirStepsEnd) {
    auto install = call("install", {{"desktop", false}});
    ASSERT_NE(install, nullptr);
    // Install resolves with null only after its steps have ended with "done" at 1.0.
    EXPECT_EQ(install->wait(), std::make_pair(true, Json(nullptr)));
    EXPECT_TRUE(fs::exists(profile.client_file()));
    EXPECT_EQ(profile.steps().back(), Step("done", 1.0));

    // Cleared so that the uninstall's steps are checked on their own.
    profile.clear_steps();
    auto uninstall = call("uninstall");
    ASSERT_NE(uninstall, nullptr);
    EXPECT_EQ(uninstall->wait(), std::make_pair(true, Json(nullptr)));
    EXPECT_FALSE(fs::exists(profile.client_file()));
    EXPECT_EQ(profile.steps().back(), Step("done", 1.0));
}

TEST_F(CommandHandler, AFailedStepRejectsWithItsText) {
    // A folder at the client's path makes the install fail, and the handler rejects with that
    // step's message.
    fs::create_directories(profile.client_file());
    auto install = call("install", {{"desktop", true}});
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->wait(),
              std::make_pair(false, Json("Zumi Store est ouvert. Ferme-le, puis réessaie.")));
}

TEST_F(CommandHandler, ASecondCallWaitsForTheFirstsSteps) {
    // Three calls are made without waiting; each must succeed, and the recorded steps must show
    // them one after another.
    auto first = call("install", {{"desktop", true}});
    auto second = call("uninstall");
    auto third = call("install", {{"desktop", true}});
    for (auto* answer : {first.get(), second.get(), third.get()}) {
        ASSERT_NE(answer, nullptr);
        EXPECT_TRUE(answer->wait().first);
    }
    // Each call's steps run whole before the next call's begin: every run starts with
    // "prepare" and ends with "done" before another "prepare".
    const auto steps = profile.steps();
    int runs = 0;
    bool in_run = false;
    // For example, prepare…done, prepare…done, prepare…done counts three runs, while a "prepare"
    // seen when in_run is still true means two runs overlapped.
    for (const auto& [step, pct] : steps) {
        if (step == "prepare") {
            EXPECT_FALSE(in_run) << "a run began inside another";
            in_run = true;
            ++runs;
        } else if (step == "done") {
            in_run = false;
        }
    }
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(in_run);
}

}  // namespace
}  // namespace zumi::installer::test
