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

// The shortest password a user may have.
inline constexpr int kMinPasswordLength = 4;

// The sample data description file beside the program.
inline constexpr const char *kSampleDataFile = "sample-data.ini";

// Reads a sample data description; nullopt when the file does not exist.
// Throws std::runtime_error when it is malformed (a user without a name, a
// password shorter than 4 characters, a state outside 0..2).
std::optional<SampleData> readSampleData(const QString &fileName);

// Asks the person creating the database for the first administrator; nullopt
// when they decline.
using AskAdministrator = std::function<std::optional<SampleUser>()>;

// Creates the schema, the reference data, group 1 with installation 1 (every
// equipment type, validity process and question enabled) and the users, each
// in service in the group and the installation with its state. The database
// must be empty. One transaction: on failure nothing is left behind.
void createDatabase(db::Connection &connection, const SampleData &sample);

// Fills a new, empty database from the sample data read from `sampleFile`
// (which need not exist). Empty: createDatabase, the reference data only.
using FillDatabase = std::function<void(db::Connection &, const SampleData &, const QString &sampleFile)>;

// When the settings name the embedded SQLite database and its file does not
// exist, creates it from the sample data description beside the program; the
// person is asked for the first administrator when the description has none
// (or is absent). Returns false when nothing was needed; throws
// std::runtime_error (the partial file removed) when it could not be created or
// the person declined.
bool ensureEmbeddedDatabase(const Settings &settings, const AskAdministrator &askAdministrator,
                            const FillDatabase &fill = {});

}   // namespace setup
