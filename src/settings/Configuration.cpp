#include "Configuration.h"

#include "RecordReader.h"
#include "SettingFields.h"
#include "TrailingSettings.h"
#include "common/PathHelpers.h"
#include "common/RunError.h"
#include "common/Version.h"
#include "platform/FileWriter.h"

namespace zentrel::settings {

namespace {

constexpr const char* kSettingsFile = "Zentrel.ini";
constexpr const char* kVersionKey = "#ZENTREL=";
constexpr const char* kCrLf = "\r\n";

void PostError(platform::MessageSink& messages, const common::RunError& error) {
    messages.MessageHandler(
        false, "Error #" + std::to_string(error.Number()) + " : " + error.Description());
}

void Fill(common::StringList& list, std::initializer_list<const char*> entries) {
    list.Clear();
    for (const char* entry : entries) list.Append(entry);
}

/// The eight counted lists that follow IGNORE_VALUE: count key, item key, list; in file order.
struct ListRecord {
    const char* countKey;
    const char* itemKey;
    common::StringList common::Program::*list;
};

// Reading passes no key to the reader, so the order of these rows is part of the file format.
// Swapping two rows would load one list's entries into the other from a file that is already on
// disk.
constexpr ListRecord kListRecords[] = {
    {"#CODE_MASKS=", "#MASK=", &common::Program::lstCodeMask},
    {"#IMAGE_MASKS=", "#MASK=", &common::Program::lstImageMask},
    {"#MULTIMEDIA_MASKS=", "#MASK=", &common::Program::lstMultimediaMask},
    {"#DOCUMENT_MASKS=", "#MASK=", &common::Program::lstDocumentMask},
    {"#ARCHIVE_MASKS=", "#MASK=", &common::Program::lstArchiveMask},
    {"#CHECK_COMMAND=", "#COMMAND=", &common::Program::lstCheckCommand},
    {"#MAKE_ADDITION=", "#COMMAND=", &common::Program::lstMakeAddition},
    {"#CHECK_HTML=", "#COMMAND=", &common::Program::lstCheckHTML},
};

void AddRecord(std::string& out, const std::string& key, const std::string& value) {
    out += key;
    out += value;
    out += kCrLf;
}

void AddList(std::string& out, const char* countKey, const char* itemKey,
             const common::StringList& list) {
    // The count has to come first, because ReadList uses it to know how many item records belong
    // to this list. An empty list is written as a count of 0 with no items.
    AddRecord(out, countKey, std::to_string(list.Count()));
    for (const std::string& entry : list.Items()) AddRecord(out, itemKey, entry);
}

/// Empties list, then reads a count record and that many item records into it. An empty or
/// blank entry is read past and not kept: an empty keyword or prefix would match everywhere.
void ReadList(RecordReader& reader, common::StringList& list) {
    list.Clear();
    const std::int16_t count = reader.ReadSettingValue();
    // A count of zero or less reads no items and leaves the list empty. A blank entry still uses
    // up one of the counted records, so the records after the list stay aligned.
    for (std::int16_t i = 0; i < count; ++i) {
        std::string entry = reader.ReadSettingText();
        if (entry.find_first_not_of(" \t") != std::string::npos) list.Append(std::move(entry));
    }
}

/// The name of a count record: "#CODE_MASKS=" gives CODE_MASKS.
std::string KeyName(const char* record) {
    const std::string key(record);
    return key.substr(1, key.size() - 2);
}

/// The first list entry or text setting in memory that would not read back as written, named;
/// "" when every one would.
std::string UnstorableSetting(const common::Program& program) {
    auto listProblem = [](const std::string& key, const common::StringList& list) {
        for (const std::string& entry : list.Items()) {
            std::string problem = UnstorableValue(key + " entry", entry);
            if (!problem.empty()) return problem;
        }
        return std::string();
    };
    std::string problem = listProblem("FILEMASKS", program.lstFileMasks);
    for (const ListRecord& record : kListRecords) {
        // The check for an empty problem keeps the first finding; later lists and settings cannot
        // overwrite it.
        if (problem.empty()) problem = listProblem(KeyName(record.countKey), program.*record.list);
    }
    for (const TrailingSetting& setting : TrailingSettings()) {
        if (problem.empty()) problem = UnstorableValue(setting.key, setting.text(program));
    }
    return problem;
}

/// Every record after the version line, in file order.
void ReadRecords(common::Program& program, RecordReader& reader) {
    for (const SettingField& field : OptionFields()) {
        *field.Number(program) = reader.ReadSettingValue();
    }
    ReadList(reader, program.lstFileMasks);
    // Brings the text form in line with the list just read. Without this the next save would split
    // the old text and write the old masks back.
    JoinFileMasks(program);
    program.options.IGNORE_VALUE = reader.ReadSettingValue();
    for (const ListRecord& record : kListRecords) ReadList(reader, program.*record.list);
    program.options.IGNORECASE = reader.ReadSettingValue();
    // Each is written only when it differs from its default.
    for (const TrailingSetting& setting : TrailingSettings()) {
        // The key is tested before the record is taken. A setting that was not written keeps its
        // value in memory, and the record at hand is left for the next key in the table. This
        // works only while the file holds these records in table order.
        if (!reader.NextFieldStartsWith(std::string("#") + setting.key + "=")) continue;
        setting.read(program, reader.ReadSettingText());
    }
}

}  // namespace

void SetDefaults(common::Program& program) {
    // Every option field, FileMaskText (empty) LIST_MAXIMUM and the connection settings take their
    // defaults.
    program.options = common::ProgramOptions{};

    Fill(program.lstCodeMask, {"HTML", "HTM", "MAP"});
    Fill(program.lstImageMask, {"JPEG", "JPG", "GIF"});
    Fill(program.lstMultimediaMask, {"WAV", "MID", "MIDI", "RAM", "MOV", "AVI"});
    Fill(program.lstDocumentMask, {"DOC", "TXT"});
    Fill(program.lstArchiveMask, {"ARJ", "RAR", "ZIP"});
    Fill(program.lstCheckCommand, {"SRC", "HREF", "BACKGROUND", "VALUE"});
    Fill(program.lstMakeAddition, {"HTTP:", "FTP:", "MAILTO:"});
    Fill(program.lstCheckHTML, {"HTML", "HTM"});

    common::SiteProfile& profile = program.profile;
    profile.GET_STATS = 0;
    profile.CHECK_DUPES = 0;
    profile.IGNORE_TOPICS = 1;
    profile.IGNORE_CGI = 1;
    profile.CHECK_URL = 0;
    profile.MAX_LEVELS = 0;
    profile.START_COL = 33;
    profile.END_COL = 43;
    profile.HOST_PORT = 21;
    profile.UPPER_LEVELS = 0;
    profile.ROOT_LEVEL = 1;
}

bool ReadSettingsText(common::Program& program, std::string text) {
    RecordReader reader(std::move(text));
    // The test looks at the key alone, before any setting is changed, so a false result leaves
    // program as it was.
    if (!common::StartsWith(reader.ReadLine(), kVersionKey)) return false;
    ReadRecords(program, reader);
    return true;
}

// Ends in one of three ways. A good file fills program. A first line without the version key shows
// a notice, resets to the defaults and saves them. A RunError keeps the values read up to that
// point and saves what memory holds. As a failed read does not set defaults, they should be in
// place before the call.
void ReadConfigurations(common::Program& program, platform::MessageSink& messages,
                        platform::UserNotice& notice) {
    try {
        if (!ReadSettingsText(program,
                              platform::ReadWholeFile(program.ProgramFile(kSettingsFile)))) {
            notice.ShowMessage(std::string("Your configuration file is from an older version of ") +
                               common::kAppTitle + kCrLf + "Settings will be reset");
            SetDefaults(program);
            SaveConfigurations(program, messages);
            return;
        }
    } catch (const common::RunError& error) {
        // A missing, short or unreadable file ends reading silently; what memory holds is kept.
        // Something other than a file (a FIFO, a device) is named, as it is then replaced.
        if (error.Number() == common::errors::kBadFileMode) PostError(messages, error);
        // Creates the file on a first run, and gives a file that ended early its full set of
        // records again.
        SaveConfigurations(program, messages);
    }
}

void SaveConfigurations(common::Program& program, platform::MessageSink& messages) {
    SplitFileMasks(program);
    // Refused before anything is written: the file on disk keeps its last good content.
    if (const std::string refusal = SettingsRefusal(program); !refusal.empty()) {
        messages.MessageHandler(false, refusal);
        return;
    }
    std::string out;
    AddRecord(out, kVersionKey, common::kVersionText);
    for (const SettingField& field : OptionFields()) {
        AddRecord(out, field.Record(), field.Value(program));
    }
    AddList(out, "#FILEMASKS=", "#MASK=", program.lstFileMasks);
    AddRecord(out, "#IGNORE_VALUE=", std::to_string(program.options.IGNORE_VALUE));
    for (const ListRecord& record : kListRecords) {
        AddList(out, record.countKey, record.itemKey, program.*record.list);
    }
    AddRecord(out, "#IGNORECASE=", std::to_string(program.options.IGNORECASE));
    for (const TrailingSetting& setting : TrailingSettings()) {
        if (!setting.isDefault(program)) {
            AddRecord(out, std::string("#") + setting.key + "=", setting.text(program));
        }
    }
    try {
        platform::ReplaceFile(program.ProgramFile(kSettingsFile), out, 0666);
    } catch (const common::RunError& error) {
        PostError(messages, error);
    }
}

std::string SettingsRefusal(const common::Program& program) {
    const std::string problem = UnstorableSetting(program);
    if (problem.empty()) return {};
    return "Error: " + problem + ", which " + kSettingsFile +
           " cannot store; the settings were not saved";
}

void SplitFileMasks(common::Program& program) {
    program.lstFileMasks.Clear();
    const std::string& text = program.options.FileMaskText;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        // Without the blanks around them (".gif, .png", as the dialog's example shows): a mask
        // holding a blank could never match a name.
        const std::size_t first = text.find_first_not_of(" \t", start);
        if (first < comma) {
            const std::size_t last = text.find_last_not_of(" \t", comma - 1);
            program.lstFileMasks.Append(common::UpperCase(text.substr(first, last - first + 1)));
        }
        start = comma + 1;
    }
}

void JoinFileMasks(common::Program& program) {
    std::string text;
    for (std::size_t i = 0; i < program.lstFileMasks.Count(); ++i) {
        // A comma goes only between masks, so an empty list gives an empty text.
        if (i > 0) text += ',';
        text += program.lstFileMasks[i];
    }
    program.options.FileMaskText = text;
}

}  // namespace zentrel::settings
