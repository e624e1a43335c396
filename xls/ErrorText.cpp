#include "xls/ErrorText.h"

namespace xls {
namespace {

std::string quoted(const std::filesystem::path &file)
{
    return "\"" + file.string() + "\"";
}

// The sentence saying what is wrong; `file` is the quoted name, or empty.
std::string whatIsWrong(ErrorKind kind, const std::string &file)
{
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
    return theFile + " não pôde ser tratado como livro Excel (.xls).";
}

}   // namespace

std::string userMessage(const Error &error)
{
    const std::string file = error.file().empty() ? std::string() : quoted(error.file());
    return whatIsWrong(error.kind(), file) + "\nDetalhe: " + error.detail();
}

}   // namespace xls
