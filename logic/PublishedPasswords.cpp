#include "logic/PublishedPasswords.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace setup {

namespace {

// The upper-case forms of the sample's passwords, read once from the copy
// built into the program (an edited file beside it changes nothing).
const QSet<QString> &published()
{
    static const QSet<QString> passwords = [] {
        const std::optional<SampleData> sample = readSampleData(QStringLiteral(":/published/sample-data.ini"));
        if (!sample || sample->users.empty())
            throw std::runtime_error("o programa foi construído sem o exemplo publicado");
        QSet<QString> out;
        for (const SampleUser &user : sample->users)
            out.insert(user.password.toUpper());
        return out;
    }();
    return passwords;
}

}   // namespace

bool isPublishedPassword(const QString &password)
{
    return published().contains(password.toUpper());
}

QStringList leaveOutPublishedPasswords(SampleData &data)
{
    QStringList names;
    const auto published = std::stable_partition(data.users.begin(), data.users.end(),
                                                 [](const SampleUser &u) { return !isPublishedPassword(u.password); });
    for (auto u = published; u != data.users.end(); ++u)
        names << u->name;
    data.users.erase(published, data.users.end());
    return names;
}

}   // namespace setup
