/*
 * Builds the help table for the settings by joining four sources on the key: the key list, the
 * built-in defaults, the accepted ranges and the one-line meanings kept here. Only the meanings
 * are text of this code; the other columns are asked from the functions that also serve
 * ApplySetting, so they follow a change there by themselves. SettingKeys decides which rows exist
 * and in what order, and the map is merely looked up.
 */
#include "SettingHelp.h"

#include <map>
#include <string_view>

#include "Configuration.h"
#include "SettingKeys.h"
#include "common/Program.h"

namespace zentrel::settings {

namespace {

/// The meaning of each key; on/off keys are 1 for on.
const std::map<std::string_view, std::string_view>& Meanings() {
    // Built on the first call and kept until the program ends. The views point at string literals,
    // which live as long as the program, so nothing is copied and no view can dangle. The order of
    // the entries here has no effect on the table, since the map sorts by key and is used for
    // lookup alone.
    static const std::map<std::string_view, std::string_view> meanings = {
        {"HOST_NAME",
         "the host (ftp://, ftpes://, ftps://, sftp://, or http://, https:// for the live site; "
         "plain FTP without); empty: local"},
        {"USER_NAME", "the login name on the host"},
        {"START_PATH", "the start page or folder: a local path or file: address, or a host path"},
        {"ACCOUNT_NAME", "the FTP account, for hosts that ask for one"},
        {"GET_STATS", "1: total the bytes of the site's files (remote mode)"},
        {"CHECK_DUPES", "1: list the files whose name and size a later file repeats"},
        {"IGNORE_TOPICS", "1: drop the references that begin with # from the ignored list"},
        {"IGNORE_CGI", "1: drop the references to .cgi or .CGI files from the ignored list"},
        {"CHECK_URL", "1: ask for every web address the site refers to"},
        {"IGNORE_VALUE", "0: the tag scanner reads the keyword VALUE like any other"},
        {"MAX_LEVELS", "folder levels listed below the start folder; 0: all"},
        {"START_COL", "first column of the size in a host listing line"},
        {"END_COL", "the column after the size in a host listing line"},
        {"HOST_PORT", "the host's port"},
        {"DISABLE_PASV", "1: active FTP transfers instead of passive ones"},
        {"UPPER_LEVELS", "1: ../ references may climb above the start folder"},
        {"ROOT_LEVEL", "0: references that begin with / are ignored"},
        {"HOST_ALIAS", "the site's own web host name: its addresses are its files"},
        {"SAVE_DIRECTORY", "1: the report holds the Host Directory List"},
        {"SAVE_FILE", "1: the report holds the Host File List"},
        {"SAVE_MESSAGES", "1: the report holds the messages"},
        {"SAVE_REFERENCES", "1: the report holds the Host File References"},
        {"SAVE_UNUSED", "1: the report holds the Unused Host Files"},
        {"SAVE_INVALID", "1: the report holds the Invalid References"},
        {"SAVE_IGNORED", "1: the report holds the Ignored References"},
        {"SAVE_DUPLICATE", "1: the report holds the Duplicate File List"},
        {"TRACE_WINDOW", "1: the desktop program shows the host trace window"},
        {"SOUND", "1: the desktop program plays start and stop sounds"},
        {"CHECK_VERSION", "the desktop program's new version check (kept, not acted on)"},
        {"LOG_FILE", "1: the messages also go to Zentrel.log in the data folder"},
        {"DEBUG", "1: the detail messages go to the log file too"},
        {"FILEMASKS", "the User Defined file masks, comma-separated (*.pdf,*.svg)"},
        {"IGNORECASE", "1: references match file names whatever their letter case"},
        {"LIST_MAXIMUM", "entries at which a result list ends the run"},
        {"TRANSFER_MAXIMUM", "most bytes one host listing or file may bring"},
        {"CHECK_FRAGMENTS", "1: page.html#name must name an anchor of that page"},
        {"URL_PARALLEL", "web addresses asked at once by the URL check"},
        {"JOBS", "threads that read pages ahead: 0 one per core, 1 none"},
        {"FTP_CONNECTIONS", "connections to the host during a remote run"},
        {"TLS_CA_FILE", "a PEM file of certificates trusted besides the system's (FTPS)"},
        {"TLS_FINGERPRINTS", "SHA-256 fingerprints of host certificates trusted as they are"},
        {"SSH_KEY_FILE", "the private key file for SFTP logins"},
        {"LOW_SPEED_BYTES", "fewest bytes a host transfer must move in 30 s, else it stalled"},
        {"WEB_CONNECTIONS", "requests to a live site's server at once (http://, https://)"},
        {"WEB_ROBOTS", "1: a live site's crawl leaves out what its robots.txt disallows"},
        {"WEB_FILES", "a local folder with a live site's files, listed beside it"},
    };
    return meanings;
}

}  // namespace

std::vector<SettingHelp> SettingHelpTable() {
    // A fresh Program filled by SetDefaults supplies the default column, so the table shows the
    // built-in values and not the settings a user has loaded or changed.
    common::Program defaults;
    SetDefaults(defaults);
    std::vector<SettingHelp> table;
    // USER_PASSWORD gets no row because SettingKeys leaves it out. An entry in Meanings whose key
    // is not in this list would likewise never be shown.
    for (const std::string& key : SettingKeys()) {
        const auto meaning = Meanings().find(key);
        // A key without an entry in Meanings still gets its row, with an empty meaning, so a newly
        // added setting needs a line in that map as well. The default passes through
        // SettingValueText, which writes it in the form a user would type; HOST_PORT, for
        // instance, comes out as an unsigned port.
        table.push_back({key, SettingValueText(defaults, key), SettingRange(key),
                         meaning == Meanings().end() ? "" : std::string(meaning->second)});
    }
    return table;
}

}  // namespace zentrel::settings
