/*
 * Turns a database's refusal into a Portuguese text for the user by trying a fixed list of rules
 * in order. A rule may demand a native error code and a message pattern, and the first rule that
 * fits chooses a text. That text's placeholders are filled from the pattern's named groups, with
 * table and column names taking the schema's spelling. A refusal that no rule fits gets a general
 * text plus the message's first line. The file also builds the texts for a database file that is
 * missing, gone or replaced, and for a database lacking the program's tables.
 */
#include "db/FailureText.h"

#include "db/Schema.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace db {

namespace {

// Texts for the user; %table, %column, %length and %name take the named
// groups of the rule's pattern, %database the connection's file or database.
#define TEXT(text) QT_TRANSLATE_NOOP("db::FailureText", text)
// TEXT only marks its source string for translation extraction; the pointer keeps the untranslated
// source, and QCoreApplication::translate() with the same context gives the user's language where
// the text is used.
const char *const kTooLong =
    TEXT("O texto do campo %column tem mais do que os %length caracteres permitidos. Encurte-o e grave de novo.");
const char *const kTooLongIn = TEXT("O texto do campo %column da tabela %table é mais comprido do que o campo "
                                    "permite. Encurte-o e grave de novo.");
const char *const kTooLongLength = TEXT("Um dos textos tem mais do que os %length caracteres que o seu campo "
                                        "permite. Encurte-o e grave de novo.");
const char *const kTooLongAny =
    TEXT("Um dos textos é mais comprido do que o seu campo permite. Encurte-o e grave de novo.");
const char *const kRule =
    TEXT("Um dos valores não respeita a regra \"%name\" da base de dados. Corrija-o e grave de novo.");
const char *const kRuleOf =
    TEXT("Um dos valores não respeita a regra \"%name\" da tabela %table. Corrija-o e grave de novo.");
const char *const kRuleAny = TEXT("Um dos valores não respeita as regras da base de dados. Corrija-o e grave de novo.");
const char *const kRequired =
    TEXT("O campo %column da tabela %table tem de ser preenchido. Preencha-o e grave de novo.");
const char *const kRequiredAny = TEXT("Um campo obrigatório ficou por preencher. Preencha-o e grave de novo.");
const char *const kDuplicate = TEXT("Já existe na tabela %table um registo com o mesmo valor no campo %column. "
                                    "Use outro valor e grave de novo.");
const char *const kDuplicateColumn =
    TEXT("Já existe um registo com o mesmo valor no campo %column. Use outro valor e grave de novo.");
const char *const kDuplicateIn =
    TEXT("Já existe na tabela %table um registo com o mesmo valor. Use outro valor e grave de novo.");
const char *const kDuplicateAny = TEXT("Já existe um registo com o mesmo valor. Use outro valor e grave de novo.");
const char *const kReadOnly =
    TEXT("A base de dados só permite leitura: nada foi gravado. Peça ao administrador que dê permissão de "
         "escrita no ficheiro da base de dados e na sua pasta (ou ao utilizador da base de dados no servidor).");
const char *const kBusy = TEXT("A base de dados está ocupada por outro posto ou programa: nada foi gravado. "
                               "Espere uns segundos e tente de novo.");
const char *const kDiskFull = TEXT("O disco da base de dados está cheio: nada foi gravado. Liberte espaço nesse "
                                   "disco (ou peça-o ao administrador) e tente de novo.");
const char *const kDiskError =
    TEXT("Houve um erro de leitura ou escrita no disco da base de dados. Verifique o disco e a ligação à pasta "
         "da base de dados e tente de novo.");
const char *const kCannotOpenFile =
    TEXT("Não foi possível abrir o ficheiro da base de dados. Verifique se a pasta indicada nas definições existe "
         "e se tem permissão para a usar.");
const char *const kTerminated =
    TEXT("O servidor da base de dados terminou esta ligação (por ordem do seu administrador ou por estar a "
         "parar). Volte a ligar-se quando o servidor estiver disponível.");
// Chosen by the SQLite rule for a file that is not a database, with %database filled from the
// connection's file name.
const char *const kNotADatabase =
    TEXT("O ficheiro%database não é uma base de dados deste programa: não é sequer uma base de dados SQLite "
         "(está danificado ou é outro tipo de ficheiro). Verifique o ficheiro indicado nas definições ou reponha a "
         "cópia de segurança da base de dados.");
const char *const kNoFreeConnection =
    TEXT("O servidor da base de dados não tem nenhuma ligação livre: todas as que permite estão ocupadas por "
         "outros postos ou programas. Espere que outro posto saia do programa e tente de novo; se acontecer muitas "
         "vezes, peça ao administrador do servidor que aumente o número de ligações permitidas.");
const char *const kServerStarting = TEXT("O servidor da base de dados está a arrancar ou a parar. Espere um pouco "
                                         "e volte a ligar-se.");
const char *const kLost =
    TEXT("A ligação ao servidor da base de dados perdeu-se. Verifique a rede e se o servidor está a funcionar, "
         "e volte a ligar-se.");
const char *const kCannotConnect =
    TEXT("Não foi possível ligar ao servidor da base de dados. Verifique se o servidor está a funcionar e "
         "acessível na rede, e o seu nome e porta nas definições.");
const char *const kLogin = TEXT("O servidor recusou o utilizador ou a palavra-passe da base de dados. "
                                "Verifique-os nas definições.");
const char *const kNoDatabase =
    TEXT("A base de dados \"%name\" não existe no servidor. Verifique o nome nas definições.");
const char *const kNoTable = TEXT("A tabela %table não existe na base de dados: a base de dados não corresponde a "
                                  "esta versão do programa. Comunique-o ao administrador.");
const char *const kNoColumn = TEXT("O campo %column não existe na base de dados: a base de dados não corresponde a "
                                   "esta versão do programa. Comunique-o ao administrador.");
const char *const kOther = TEXT("A base de dados recusou a operação. Se voltar a acontecer, comunique ao "
                                "administrador o detalhe abaixo.");
// Takes the message's first line through arg() rather than through a named placeholder.
const char *const kOtherDetail = TEXT("Detalhe: %1");
// Chosen by databaseFileText() for FileState::Missing; the next two are chosen for Gone and
// Replaced.
const char *const kFileMissing =
    TEXT("O ficheiro da base de dados%database não existe: foi apagado, movido ou mudado de nome, ou a pasta onde "
         "está não se encontra disponível. Reponha o ficheiro (ou a sua cópia de segurança) e volte a ligar-se.");
const char *const kFileGone =
    TEXT("O ficheiro da base de dados%database deixou de existir enquanto o programa trabalhava nele (foi apagado, "
         "movido ou mudado de nome): nada foi gravado. Reponha o ficheiro (ou a sua cópia de segurança) e volte a "
         "ligar-se.");
const char *const kFileReplaced =
    TEXT("O ficheiro da base de dados%database foi substituído por outro ficheiro enquanto o programa trabalhava "
         "nele (por exemplo, uma cópia de segurança reposta): nada foi gravado. Volte a ligar-se para trabalhar no "
         "ficheiro que agora lá está.");
// kNotOursFile and kNotOurs are for a database with none of the schema's tables, on a file or on a
// server; kNotOurVersion is for one that lacks only some, listed in %table.
const char *const kNotOursFile =
    TEXT("O ficheiro%database não é uma base de dados deste programa: não tem nenhuma das suas tabelas. Verifique o "
         "ficheiro indicado nas definições ou reponha a cópia de segurança da base de dados.");
const char *const kNotOurs =
    TEXT("A base de dados%database não é uma base de dados deste programa: não tem nenhuma das suas tabelas. "
         "Verifique a base de dados indicada nas definições.");
const char *const kNotOurVersion =
    TEXT("A base de dados%database não corresponde a esta versão do programa: faltam-lhe as tabelas %table. "
         "Comunique-o ao administrador.");
#undef TEXT

// One known refusal: the codes it comes with (space-separated; none: any
// code) and the pattern its message matches (none: any message).
struct Rule {
    // Space-separated native codes, one of which must equal the error's code; null lets every code
    // through, an empty code included.
    const char *codes;
    // Matched case-insensitively, with dot matching newlines; null accepts any message and
    // captures nothing, so such a rule's text uses no named placeholder.
    const char *pattern;
    // One of the constants above; saysNothingWritten() tells texts apart by this pointer, so it
    // must be the constant itself and not a copy.
    const char *text;
};

// SQLite's messages are always in English; PostgreSQL's are found by
// SQLSTATE, their English text only adding names; SQL Server's by text.
const Rule kRules[] = {
    // SQLite
    {nullptr, R"re(CHECK constraint failed: length\((?<column>\w+)\) <= (?<length>\d+))re", kTooLong},
    {nullptr, R"re(CHECK constraint failed: (?<name>[^\n]+))re", kRule},
    {nullptr, R"re(NOT NULL constraint failed: (?<table>\w+)\.(?<column>\w+))re", kRequired},
    {nullptr, R"re(UNIQUE constraint failed: (?<table>\w+)\.(?<column>\w+))re", kDuplicate},
    {nullptr, R"re(attempt to write a readonly database)re", kReadOnly},
    {nullptr, R"re(database (table )?is locked)re", kBusy},
    {nullptr, R"re(database or disk is full)re", kDiskFull},
    {nullptr, R"re(disk I/O error)re", kDiskError},
    {nullptr, R"re(file is (encrypted or is )?not a database)re", kNotADatabase},
    {nullptr, R"re(unable to open database file)re", kCannotOpenFile},
    {nullptr, R"re(no such table: (?<table>\w+))re", kNoTable},
    {nullptr, R"re(no such column: (?<column>[\w.]+))re", kNoColumn},
    // PostgreSQL
    {"22001", R"re(character varying\((?<length>\d+)\))re", kTooLongLength},
    {"22001", nullptr, kTooLongAny},
    {"23502", R"re(column "(?<column>\w+)" of relation "(?<table>\w+)")re", kRequired},
    {"23502", nullptr, kRequiredAny},
    {"23505", R"re(Key \((?<column>[\w, ]+)\)=)re", kDuplicateColumn},
    {"23505", nullptr, kDuplicateAny},
    {"23514", R"re(relation "(?<table>\w+)" violates check constraint "(?<name>[^"]+)")re", kRuleOf},
    {"23514", nullptr, kRuleAny},
    {"25006", nullptr, kReadOnly},
    {"55P03 40P01 40001", nullptr, kBusy},
    {"53100", nullptr, kDiskFull},
    {"58030", nullptr, kDiskError},
    {"53300", nullptr, kNoFreeConnection},
    {"57P01", nullptr, kTerminated},
    {"57P02 57P03", nullptr, kServerStarting},
    {"28P01 28000", nullptr, kLogin},
    {"3D000", R"re(database "(?<name>[^"]+)")re", kNoDatabase},
    {"42P01", R"re(relation "(?<table>\w+)")re", kNoTable},
    {"42703", R"re(column "(?<column>[\w.]+)")re", kNoColumn},
    // libpq's own words, which come without a SQLSTATE
    {nullptr, R"re(terminating connection due to administrator command)re", kTerminated},
    {nullptr,
     R"re(server closed the connection unexpectedly|no connection to the server|connection not open|)re"
     R"re(SSL connection has been closed unexpectedly|could not (receive|send) data (from|to) server)re",
     kLost},
    {nullptr, R"re(password authentication failed)re", kLogin},
    {nullptr, R"re(too many clients|too many connections|remaining connection slots are reserved)re",
     kNoFreeConnection},
    {nullptr, R"re(database "(?<name>[^"]+)" does not exist)re", kNoDatabase},
    {nullptr,
     R"re(could not connect to server|connection to server .* failed|Connection refused|)re"
     R"re(could not translate host name|timeout expired|No route to host)re",
     kCannotConnect},
    // SQL Server, through ODBC
    {nullptr, R"re(would be truncated in table '(?:[^']*\.)?(?<table>\w+)', column '(?<column>\w+)')re", kTooLongIn},
    {nullptr, R"re(String or binary data would be truncated)re", kTooLongAny},
    {nullptr, R"re(Cannot insert the value NULL into column '(?<column>\w+)', table '(?:[^']*\.)?(?<table>\w+)')re",
     kRequired},
    {nullptr,
     R"re((Violation of (PRIMARY|UNIQUE) KEY constraint|Cannot insert duplicate key).*object '(?:[^']*\.)?(?<table>\w+)')re",
     kDuplicateIn},
    {nullptr, R"re(Login failed for user)re", kLogin},
    {nullptr, R"re(Invalid object name '(?:[^']*\.)?(?<table>\w+)')re", kNoTable},
    {nullptr, R"re(Communication link failure)re", kLost},
    {nullptr, R"re(Unable to connect|Login timeout expired|Server is not found|TCP Provider)re", kCannotConnect},
};

// The refusals whose text tells the user that nothing was written.
bool saysNothingWritten(const char *text)
{
    // Compares addresses, not contents: a rule qualifies only when it points at one of these three
    // constants.
    return text == kReadOnly || text == kBusy || text == kDiskFull;
}

QRegularExpression compiled(const char *pattern)
{
    // Dot-matches-everything lets ".*" in the SQL Server duplicate-key pattern reach the object
    // name across line breaks in the message.
    return QRegularExpression(QString::fromUtf8(pattern),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

bool hasCode(const char *codes, const QString &code)
{
    // An empty code never matches, so a rule with codes fits only a refusal that came with a code;
    // codes "55P03 40P01 40001" with code "40P01" match.
    return !code.isEmpty() && QString::fromLatin1(codes).split(u' ').contains(code, Qt::CaseInsensitive);
}

// A name the database gave, as the schema spells it.
QString spelled(const QString &name, bool table, const Schema *schema)
{
    // Without a schema, or when the schema does not know the name, the database's spelling is
    // kept; columns are looked up by name alone, because a rule may not capture their table.
    if (schema) {
        if (table) {
            if (const TableDef *t = schema->table(name))
                return t->name;
        } else if (const ColumnDef *c = schema->anyColumn(name)) {
            return c->name;
        }
    }
    return name;
}

// The text with the database named, in quotes after a blank (or left out when unknown).
QString withDatabase(const char *text, const QString &database)
{
    // With database "dados.db", "O ficheiro%database não" becomes "O ficheiro \"dados.db\" não";
    // the blank comes with the name, so an unknown database leaves no stray space.
    return QCoreApplication::translate("db::FailureText", text)
        .replace(QStringLiteral("%database"), database.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(database));
}

QString filled(const char *text, const QRegularExpressionMatch &match, const Schema *schema, const QString &database)
{
    // %database is replaced first, then each named group in turn, every occurrence of each.
    QString out = withDatabase(text, database);
    const std::pair<const char *, bool> groups[] = {
        {"table", true}, {"column", false}, {"length", false}, {"name", false}};
    // isTable decides whether spelled() looks the captured name up as a table or as a column.
    for (const auto &[group, isTable] : groups) {
        // A group the pattern lacks, or the default match of a rule without a pattern, yields an
        // empty capture, so its placeholder is erased.
        const QString captured = match.captured(QString::fromLatin1(group)).trimmed();
        // Only table and column names are respelled; length and constraint names are shown as the
        // database gave them. SQLite's "NOT NULL constraint failed: clientes.nome" fills %table
        // and %column through spelled().
        const bool names = qstrcmp(group, "table") == 0 || qstrcmp(group, "column") == 0;
        out.replace(u'%' + QString::fromLatin1(group), names ? spelled(captured, isTable, schema) : captured);
    }
    return out;
}

}   // namespace

Failure explainFailure(const QString &message, const QString &code, const Schema *schema, const QString &database)
{
    // Compiled once, on the first call, with one entry per rule at the same index; a rule without
    // a pattern gets an empty expression that is never used.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> all;
        for (const Rule &rule : kRules)
            all.push_back(rule.pattern ? compiled(rule.pattern) : QRegularExpression());
        return all;
    }();
    // Trimmed once, both for matching and as the detail kept for the technical part of the report.
    const QString detail = message.trimmed();
    for (size_t k = 0; k < std::size(kRules); ++k) {
        const Rule &rule = kRules[k];
        // Rules are tried in their listed order and the first that fits wins, so specific patterns
        // sit before the code-only or broader rule for the same refusal. SQLite's "CHECK
        // constraint failed: length(nome) <= 40" is caught by kTooLong, with %length 40, before
        // the general CHECK rule could report it as a named rule. Rules without codes are tried
        // whatever the driver.
        if (rule.codes && !hasCode(rule.codes, code))
            continue;
        // The match stays default for a rule without a pattern, and that rule then fits any
        // message.
        QRegularExpressionMatch match;
        if (rule.pattern) {
            match = patterns[k].match(detail);
            if (!match.hasMatch())
                continue;
        }
        // The third member says whether the chosen text already tells the user that nothing was
        // written; DbError::fromRefusedCommit() reads it.
        return {filled(rule.text, match, schema, database), detail, saysNothingWritten(rule.text)};
    }
    // A refusal no rule knows, such as a site's own trigger: its words are all
    // there is to tell (their first line; the rest is for the technical part).
    return {QCoreApplication::translate("db::FailureText", kOther) + u'\n'
                + QCoreApplication::translate("db::FailureText", kOtherDetail).arg(detail.section(u'\n', 0, 0)),
            detail};
}

QString databaseFileText(FileState state, const QString &file)
{
    // Maps each FileState to its text with the file named; a value outside the three gives an
    // empty text.
    switch (state) {
    case FileState::Missing: return withDatabase(kFileMissing, file);
    case FileState::Gone: return withDatabase(kFileGone, file);
    case FileState::Replaced: return withDatabase(kFileReplaced, file);
    }
    return {};
}

QString foreignDatabaseText(const QString &database, const QStringList &missingTables, bool noneFound, bool file)
{
    // noneFound picks the text for a database with none of the tables, worded for a file or for a
    // server database; otherwise the missing tables are listed, so {"clientes", "vendas"} gives
    // "clientes, vendas".
    if (noneFound)
        return withDatabase(file ? kNotOursFile : kNotOurs, database);
    return withDatabase(kNotOurVersion, database)
        .replace(QStringLiteral("%table"), missingTables.join(QStringLiteral(", ")));
}

}   // namespace db
