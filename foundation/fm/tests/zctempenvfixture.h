// Shared test fixture for everything that touches folders: each test gets a fresh temporary folder
// and HOME, XDG_*, PUBLIC, TMPDIR and TARNO_COMMON_APPDATA point into it, so nothing reaches the real
// home. The environment is process-wide state: the fixture saves it and puts it back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class ZCTempEnvTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] == '/' ? base : "/tmp") + "/kq4fm-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        m_Root = buffer.data();

        Redirect("HOME", m_Root + "/home");
        Redirect("XDG_CONFIG_HOME", m_Root + "/home/.config");
        Redirect("XDG_DATA_HOME", m_Root + "/home/.local/share");
        Redirect("XDG_CACHE_HOME", m_Root + "/home/.cache");
        Redirect("XDG_STATE_HOME", m_Root + "/home/.local/state");
        Redirect("XDG_DESKTOP_DIR", "");
        Redirect("PUBLIC", m_Root + "/public");
        Redirect("TMPDIR", m_Root + "/tmp");
        Redirect("TARNO_COMMON_APPDATA", m_Root + "/common");
        // Our own switches of the platform layer start unset in every test.
        Redirect("TARNO_DESKTOP_OPENER", "");
        Redirect("TARNO_REGISTRY_FILE", "");
        Redirect("SystemDrive", "");
        fs::create_directories(m_Root + "/home");
        fs::create_directories(m_Root + "/tmp");
    }

    void TearDown() override
    {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
        {
            if (it->second.first)
                setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        m_Saved.clear();
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }

    // Sets (or, with an empty value, unsets) a variable until the test ends.
    void Redirect(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        m_Saved.emplace_back(name, std::make_pair(old != nullptr, std::string(old ? old : "")));
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }

    const std::string& Root() const { return m_Root; }
    std::string Path(const std::string& relative) const { return m_Root + "/" + relative; }

    static void WriteText(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static bool Exists(const std::string& path)
    {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    }

    // Names in a folder, for checks that nothing was left behind.
    static std::vector<std::string> Entries(const std::string& folder)
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            names.push_back(e.path().filename().string());
        return names;
    }

    // Waits until condition holds, for at most timeout; the result is the condition's last answer.
    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(10000))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    std::string m_Root;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_Saved;
};
