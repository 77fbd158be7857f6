#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ScanDoubles.h"
#include "common/Program.h"
#include "scan/ScanEngine.h"
#include "settings/Configuration.h"

namespace zentrel::scan::testing {

/// A fresh program with the default settings, a data folder of its own, recording doubles and
/// the engine over them.
struct EngineHarness {
    EngineHarness() {
        settings::SetDefaults(program);
        program.dataFolder = data.Path();
        program.assetFolder = data.Path() / "assets";
        engine = std::make_unique<ScanEngine>(program, view, ftp, http, sound);
    }

    /// A local run of the folder's start page (native path, no host).
    RunOutcome RunLocal(const std::filesystem::path& startPage) {
        program.profile.HOST_NAME.clear();
        program.profile.START_PATH = startPage.string();
        return engine->HostHandler();
    }

    /// Entries of a list with the prefix (a site folder) taken off where they start with it.
    static std::vector<std::string> Relative(const common::StringList& list,
                                             const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& entry : list.Items()) {
            out.push_back(entry.rfind(prefix, 0) == 0 ? entry.substr(prefix.size()) : entry);
        }
        return out;
    }

    TempFolder data;
    common::Program program;
    RecordingView view;
    ScriptedFtp ftp;
    FakeHttp http;
    RecordingSound sound;
    std::unique_ptr<ScanEngine> engine;
};

}  // namespace zentrel::scan::testing
