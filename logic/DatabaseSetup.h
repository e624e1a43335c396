#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}
class Settings;

// Creating a new database: its schema, its reference data and the sample data
// of one group with one installation and its users.
namespace setup {

struct SampleUser {
    QString name;
    QString password;   // clear text here only; the database keeps a hash
    qint16 state = 1;   // 0 out of service, 1 in service, 2 administrator
    QString email;
};

struct SampleData {
    QString groupName;
    QString installationName;
    std::vector<SampleUser> users;

    bool hasAdministrator() const;
};

// The descriptions beside the program: the sample site's, whose passwords the
// repository publishes, and the site's own (written by the site, never by the build).
inline constexpr const char *kSampleDataFile = "sample-data.ini";
inline constexpr const char *kSiteDataFile = "site-data.ini";

// Reads a sample data description (IniFile's rules); nullopt when the file
// does not exist. Throws std::runtime_error, naming the file and line, when it
// cannot be read or gives a user no name, a password that the login window
// cannot take (loginpassword::refusal) or a state other than 0, 1 or 2.
std::optional<SampleData> readSampleData(const QString &fileName);

// Creates the schema, the reference data, group 1 with installation 1 (every
// equipment type, validity process and question enabled) and the users, each
// in service in the group and the installation with its state. The database
// must be empty. One transaction: on failure nothing is left behind.
void createDatabase(db::Connection &connection, const SampleData &sample);

// Fills a new, empty database from the sample data read from `sampleFile`
// (which need not exist). Empty: createDatabase, the reference data only.
using FillDatabase = std::function<void(db::Connection &, const SampleData &, const QString &sampleFile)>;

// What a new embedded database holds besides its reference data.
enum class Content {
    Sample,   // the sample site of sample-data.ini, with its users and their published passwords
    Site      // the group, installation and users of site-data.ini, none with a published password
};

// Asks the person creating the database for the first administrator's name,
// then for the password (typed twice alike), each again with the reason while
// it is refused; `why`, when not empty, says why they are asked. nullopt when
// they decline.
struct AdministratorQuestions {
    std::function<std::optional<QString>(const QString &why)> name;
    std::function<std::optional<QString>(const QString &why)> password;
};

// What the person starting the program is asked.
struct Questions {
    AdministratorQuestions administrator;
    // Whether a new database without the sample is to take the place of
    // `file`, a database that the settings name and that does not exist.
    std::function<bool(const QString &file)> createMissing;
};

// When the settings use the embedded SQLite database and its file does not
// exist, creates it. The default database (the settings name no file) is
// created without asking, with `content`; a file that the settings name only
// when the person agrees, and always as Site. Sample is filled by `fillSample`
// (createDatabase when empty). Site leaves out the users whose password is
// published. The first administrator is asked for when the description has
// none (or is absent) and, for Site, when users were left out. Returns false
// when nothing was needed; throws std::runtime_error (the partial file
// removed) when it could not be created or the person declined.
bool ensureEmbeddedDatabase(const Settings &settings, Content content, const Questions &ask,
                            const FillDatabase &fillSample = {});

}   // namespace setup
