#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentrel::refs {

/// Where a value is resolved from: the directory of the page that holds it, the page's base
/// (BaseAddress; empty without one) and the run's start directory. With the settings and
/// the file indexes, which do not change while pages are filed, the place and the value decide
/// how the value is filed: together they are the key of every cache of resolutions.
struct FilingPlace {
    std::string_view directory;
    std::string_view base;
    std::string_view startDirectory;

    friend bool operator==(const FilingPlace&, const FilingPlace&) = default;
};

/// A FilingPlace whose texts a cache keeps.
class KeptPlace {
public:
    void Assign(const FilingPlace& place) {
        m_directory.assign(place.directory);
        m_base.assign(place.base);
        m_startDirectory.assign(place.startDirectory);
    }
    FilingPlace View() const { return {m_directory, m_base, m_startDirectory}; }
    bool operator==(const FilingPlace& place) const { return View() == place; }
    /// One text per place: the three lengths, then the three texts.
    std::string Key() const {
        return std::to_string(m_directory.size()) + ',' + std::to_string(m_base.size()) + ',' +
               std::to_string(m_startDirectory.size()) + ':' + m_directory + m_base +
               m_startDirectory;
    }

private:
    std::string m_directory;
    std::string m_base;
    std::string m_startDirectory;
};

/// How one reference is filed: in the ignored lists or as a reference.
struct FilingOutcome {
    bool reference = false;
    /// The target ignored, or the entry filed.
    std::string_view text;
    /// The hash of text as one side of a reference pair (references only).
    std::size_t textHash = 0;
    /// The list named when the ignored lists reach the maximum (ignored only).
    const char* listName = "";
};

}  // namespace zentrel::refs
