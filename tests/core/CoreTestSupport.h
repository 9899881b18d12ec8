#pragma once
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/storage/KivoPlayerPrefs.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"

/// Collects what reaches the engine log during one test.
class LogCapture {
  public:
    LogCapture() {
        id_ = Log::AddSink([this](const LogEntry& e) {
            std::lock_guard lock(mutex_);
            entries_.push_back(e);
        });
    }
    ~LogCapture() { Log::RemoveSink(id_); }

    std::vector<std::string> errors() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& e : entries_)
            if (e.level == LogLevel::Error || e.level == LogLevel::Exception) out.push_back(e.message);
        return out;
    }
    /// Errors whose text holds `part`.
    int Count(std::string_view part) const {
        int n = 0;
        for (auto& e : errors())
            if (e.find(part) != std::string::npos) ++n;
        return n;
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    int id_ = 0;
};

/// A fresh app state per test: class-wide state reset, a cipher key, a data folder of its own
/// with its preference store, and a manual clock.
class CoreTest : public ::testing::Test {
  protected:
    static constexpr const char* kTestKey = "Cv4n3Kq9";

    void SetUp() override {
        StaticReset::RunAll();
        KivoPlayerPrefs::SetCipherKey(kTestKey);
        root_ = std::filesystem::temp_directory_path() /
                ("corvane-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        files_ = std::make_unique<Files>((root_ / "data").string());
        Files::SetCurrent(files_.get());
        PreferenceStore::Reset();
        clock_ = std::make_shared<ManualClock>(DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock_);
    }

    void TearDown() override {
        Clock::Set(nullptr);
        PreferenceStore::Reset();
        Files::SetCurrent(nullptr);
        files_.reset();
        std::filesystem::remove_all(root_);
        StaticReset::RunAll();
    }

    /// The data folder (also the engine's persistent data path).
    std::string dataDir() const { return (root_ / "data").string(); }
    /// A second folder, for saves whose directory differs from the persistent one.
    std::string otherDir() const {
        std::filesystem::create_directories(root_ / "other");
        return (root_ / "other").string();
    }

    LogCapture log;
    std::shared_ptr<ManualClock> clock_;

  private:
    std::filesystem::path root_;
    std::unique_ptr<Files> files_;
    static inline int counter_ = 0;
};
