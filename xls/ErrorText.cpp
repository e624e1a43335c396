/*
 * Builds the one Portuguese message for an Error: a sentence chosen by its kind, naming the quoted
 * file when one is set, followed by a "Detalhe:" line with the detail put into Portuguese.
 * reasonText compiles the kReasons patterns once, tries them in table order against the whole
 * detail, and fills the first match's text with its groups. A detail that matches no pattern adds
 * no line.
 */
#include "xls/ErrorText.h"

#include <regex>
#include <utility>
#include <vector>

namespace xls {
namespace {

// Quotes the path's string form in double quotes.
std::string quoted(const std::filesystem::path &file)
{
    return "\"" + file.string() + "\"";
}

// The sentence saying what is wrong; `file` is the quoted name, or empty.
std::string whatIsWrong(ErrorKind kind, const std::string &file)
{
    // theFile is "O ficheiro" alone when no file is set, so the sentences built on it read
    // correctly for errors raised by an edit.
    const std::string theFile = file.empty() ? std::string("O ficheiro") : "O ficheiro " + file;
    switch (kind) {
    case ErrorKind::FileMissing:
        return "Não foi encontrado o ficheiro " + file + ". Verifique o nome e a pasta do ficheiro.";
    case ErrorKind::FileUnreadable:
        return "Não foi possível ler o ficheiro " + file
            + ". Verifique se tem permissão para o abrir e se não está bloqueado por outro programa.";
    case ErrorKind::FileUnwritable:
        return "Não foi possível gravar o livro Excel no ficheiro " + file
            + ". Verifique se a pasta existe, se tem permissão para escrever nela e se o ficheiro não está aberto"
              " noutro programa.";
    case ErrorKind::NotAWorkbook: return theFile + " não é um livro Excel (.xls) válido.";
    case ErrorKind::OldFormat:
        return theFile
            + " é um livro de uma versão do Excel anterior à 97, que o programa não lê. Abra-o no Excel e grave-o"
              " como Livro do Excel 97-2003 (.xls).";
    case ErrorKind::Encrypted:
        return theFile + " está protegido por uma palavra-passe. Retire a palavra-passe no Excel e tente de novo.";
    case ErrorKind::Damaged: return theFile + " não é um livro Excel (.xls) válido: está danificado.";
    case ErrorKind::SheetLimit:
        return "O livro Excel (.xls) não comporta a operação: uma folha tem no máximo 65 536 linhas e 256 colunas,"
               " e um livro um número limitado de fontes e formatos.";
    case ErrorKind::BadPicture: return "A imagem não é PNG nem JPEG e não pode ser colocada no livro Excel.";
    case ErrorKind::Unsupported:
        return file.empty() ? std::string("O livro Excel não permite esta operação.")
                            : "O livro Excel " + file + " não permite esta operação.";
    }
    // Reached only for a kind value outside the listed enumerators.
    return theFile + " não pôde ser tratado como livro Excel (.xls).";
}

// The engine's reasons (whole texts) and what they say in Portuguese; $1 takes
// the pattern's group. The first that matches wins.
struct Reason {
    // pattern uses std::regex's default ECMAScript grammar, and text may use $1 for the pattern's
    // first group.
    const char *pattern;
    const char *text;
};

// Order matters where patterns overlap: the compound-document line comes before the general "not a
// readable workbook: .*" line, which would also match it. Patterns must match the whole detail, so
// a detail with trailing words only matches patterns that end in ".*".
const Reason kReasons[] = {
    // The file
    {R"re(Can't find the file ".*")re", "não existe nenhum ficheiro com esse nome nessa pasta"},
    {R"re(Can't read the file ".*")re", "o sistema não deixou ler o ficheiro"},
    {R"re(Can't write the file ".*": (Permission denied|Operation not permitted))re",
     "não há permissão para escrever nessa pasta ou nesse ficheiro"},
    {R"re(Can't write the file ".*": (No such file or directory|Not a directory))re", "a pasta não existe"},
    {R"re(Can't write the file ".*": Read-only file system)re", "o disco só permite leitura"},
    {R"re(Can't write the file ".*": (No space left on device|Disk quota exceeded))re", "o disco está cheio"},
    {R"re(Can't write the file ".*": Is a directory)re", "existe uma pasta com o nome do ficheiro"},
    {R"re(Can't write the file ".*": (Device or resource busy|Text file busy))re", "o ficheiro está a ser usado"},
    // What the file holds
    {R"re(The file is not a readable workbook: it is not a compound document)re",
     "o ficheiro não tem a estrutura de documento composto (OLE2) dos livros do Excel 97-2003: é outro tipo de "
     "ficheiro"},
    {R"re(The file is not a readable workbook: .*)re",
     "a estrutura de documento composto (OLE2) do ficheiro está danificada ou incompleta"},
    {R"re(The file holds no workbook)re", "o documento composto não contém a parte que guarda o livro Excel"},
    {R"re(The file is not an Excel 97-2003 workbook)re", "o conteúdo do ficheiro não é um livro do Excel 97-2003"},
    {R"re(The workbook is in an Excel version older than 97.*)re",
     "o livro está no formato de uma versão do Excel anterior à 97"},
    {R"re(The workbook is protected by a password.*)re", "o livro está cifrado com uma palavra-passe"},
    {R"re(The workbook has no sheets)re", "o livro não tem nenhuma folha"},
    {R"re(The workbook is damaged: .*)re", "os registos internos do livro estão danificados ou incompletos"},
    // What an operation asks of the sheet
    {R"re(Row (-?\d+) lies outside the sheet \(1 to 65536\))re",
     "a linha $1 fica fora da folha, que vai da linha 1 à 65 536"},
    {R"re(Column (-?\d+) lies outside the sheet \(1 to 256\))re",
     "a coluna $1 fica fora da folha, que vai da coluna 1 à 256"},
    {R"re(A workbook sheet holds at most 65536 rows)re", "a folha passaria das 65 536 linhas"},
    {R"re(A workbook sheet holds at most 256 columns)re", "a folha passaria das 256 colunas"},
    {R"re(The workbook has too many fonts)re", "o livro passaria do número de fontes que o formato permite"},
    {R"re(The workbook has too many cell formats)re",
     "o livro passaria do número de formatos de célula que o formato permite"},
    {R"re(A number format holds at most 255 characters)re", "um formato de número tem mais de 255 caracteres"},
    {R"re(A font name holds at most 255 characters)re", "um nome de fonte tem mais de 255 caracteres"},
    {R"re(The picture is neither a PNG nor a JPEG image)re", "o conteúdo da imagem não é PNG nem JPEG"},
    {R"re(The active sheet is not a worksheet)re",
     "a folha activa do livro não é uma folha de cálculo (é um gráfico ou outra folha especial)"},
    {R"re(This sheet's drawing is laid out in a way that does not take new pictures)re",
     "os desenhos da folha estão organizados de uma forma que não aceita novas imagens"},
};

}   // namespace

// The sentence for the error's kind comes first, and the Portuguese reason follows on a second
// line after "Detalhe: ".
std::string userMessage(const Error &error)
{
    // An empty path gives an empty file string, which whatIsWrong treats as having no file.
    const std::string file = error.file().empty() ? std::string() : quoted(error.file());
    const std::string reason = reasonText(error.detail());
    return whatIsWrong(error.kind(), file) + (reason.empty() ? std::string() : "\nDetalhe: " + reason);
}

std::string reasonText(const std::string &detail)
{
    // The patterns are compiled on first use in a function-local static, which C++ initialises
    // only once even with concurrent callers.
    static const std::vector<std::pair<std::regex, std::string>> reasons = [] {
        std::vector<std::pair<std::regex, std::string>> compiled;
        for (const Reason &r : kReasons)
            compiled.emplace_back(std::regex(r.pattern), r.text);
        return compiled;
    }();
    std::smatch match;
    for (const auto &[pattern, text] : reasons)
        if (std::regex_match(detail, match, pattern))
            return match.format(text);
    // An unknown detail gives an empty string, so userMessage adds no Detalhe line.
    return {};
}

}   // namespace xls
