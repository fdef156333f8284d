// A copy of the shipped assets in a folder of the test's own, in which one subfolder (layouts/,
// models/) is copied so its documents can be edited, and the rest is linked.
//
//   class ModelCopy : public testkit::AssetsCopy {
//   protected:
//       ModelCopy() : AssetsCopy("models") {}
//   };
//   TEST_F(ModelCopy, ...) { Edit("Player", "\"radius\": 0.25", "\"radius\": -1"); ... validate dir ... }
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/AssetCatalogue.h"

namespace corvane::testkit {

class AssetsCopy : public ::testing::Test {
protected:
    explicit AssetsCopy(std::string editable) : editable_(std::move(editable)) {}

    static std::filesystem::path Shipped() { return platform::AssetCatalogue::DefaultAssetsRoot(); }

    void SetUp() override {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("corvane-" + editable_ + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(Shipped())) {
            if (entry.path().filename() == editable_) fs::copy(entry.path(), dir / editable_, fs::copy_options::recursive);
            else fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Replaces the first `from` in the document <key>.json of the editable folder.
    void Edit(const std::string& key, const std::string& from, const std::string& to) {
        const std::filesystem::path p = dir / editable_ / (key + ".json");
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << key << " has no " << from;
        text.replace(at, from.size(), to);
        std::ofstream(p) << text;
    }

    std::filesystem::path dir;

private:
    std::string editable_;
};

}  // namespace corvane::testkit
