#pragma once
// What every test executable shares: the main that fails a test on an unexpected logged error,
// declarations of the errors a test expects, the source tree and temporary folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// Declares that the running test logs at least one error or exception whose text holds `part`.
/// Any number of matching errors is then allowed; none at all fails the test at its end.
void ExpectError(std::string_view part);

/// The same for a scope: matching errors are allowed inside it, and each part must have matched
/// by the time it closes.
class ExpectErrors {
  public:
    ExpectErrors(std::initializer_list<std::string_view> parts);
    explicit ExpectErrors(std::string_view part) : ExpectErrors({part}) {}
    ~ExpectErrors();
    ExpectErrors(const ExpectErrors&) = delete;
    ExpectErrors& operator=(const ExpectErrors&) = delete;
    /// How many errors this guard has absorbed so far.
    int count() const;

  private:
    std::vector<int> ids_;
};

/// Errors and exceptions logged so far in the running test, expected or not.
std::vector<std::string> LoggedErrors();

/// An absolute path in the source tree ("content/kit/popup.xml").
inline std::filesystem::path SourcePath(std::string_view relative) {
#ifdef CORVANE_SOURCE_DIR
    std::filesystem::path root = CORVANE_SOURCE_DIR;
#else
    const char* env = std::getenv("CORVANE_SOURCE_DIR");
    std::filesystem::path root = env ? env : std::filesystem::current_path();
#endif
    return root / std::filesystem::path(relative);
}

/// A fresh empty folder, removed with everything in it when this goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    /// A path inside the folder.
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::filesystem::path(name); }

  private:
    std::filesystem::path path_;
};

/// A fixture with a temporary folder per test.
class TempFolderTest : public ::testing::Test {
  protected:
    TempFolder temp;
};

/// While one lives, LC_ALL is `locale` (so the device's country and language are its own, and a
/// driver started meanwhile inherits them); the earlier value comes back after.
class ScopedLocale {
  public:
    explicit ScopedLocale(const char* locale) {
        const char* before = std::getenv("LC_ALL");
        had_ = before != nullptr;
        if (had_) saved_ = before;
        ::setenv("LC_ALL", locale, 1);
    }
    ~ScopedLocale() {
        if (had_)
            ::setenv("LC_ALL", saved_.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

  private:
    bool had_ = false;
    std::string saved_;
};

/// While one lives, the sanitizer builds' leak checker ignores what is allocated: a GL context
/// that is torn down leaves a few bytes in a driver module unloaded before leaks are judged.
class DriverLeaksAllowed {
  public:
    DriverLeaksAllowed();
    ~DriverLeaksAllowed();
    DriverLeaksAllowed(const DriverLeaksAllowed&) = delete;
    DriverLeaksAllowed& operator=(const DriverLeaksAllowed&) = delete;
};
