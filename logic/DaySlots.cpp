#include "logic/DaySlots.h"

#include "db/Query.h"
#include "logic/GestaoDatas.h"

namespace {

const QTime inicioDia(0, 0, 0, 0);
const QTime fimDia(23, 59, 59, 99);

TDiaVistorias dia(const QDate &data)
{
    TDiaVistorias d;
    d.Data = QDateTime(data, inicioDia);
    d.DataF = QDateTime(data, fimDia);
    d.DsTxt = diaSemanaTxt(data);
    return d;
}

}   // namespace

QString diaSemanaTxt(const QDate &dia)
{
    // Indexed from Sunday; Qt counts Monday as 1 and Sunday as 7.
    static const std::array<QString, 7> cDiasSemanaTxt = {
        QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"), QStringLiteral("Qua"),
        QStringLiteral("Qui"), QStringLiteral("Sex"), QStringLiteral("Sab")};
    return cDiasSemanaTxt[size_t(dia.dayOfWeek() % 7)];
}

TDiasVistorias construirDias(const QDate &hoje)
{
    TDiasVistorias dias;
    dias[NumeroDiasGrafico - 1] = dia(hoje);
    for (int k = NumeroDiasGrafico - 2; k >= 0; --k) {
        const QDate seguinte = dias[size_t(k) + 1].Data.date();
        TLocData data = TLocData::Criar(seguinte.year(), seguinte.month(), seguinte.day());
        data.MenosXDias(1);
        dias[size_t(k)] = dia(QDate(data.Ano(), data.Mes(), data.Dia()));
    }
    return dias;
}

QString tituloDias(const QString &inicio, const TDiasVistorias &dias)
{
    const QString formato = QStringLiteral("dd.MM.yyyy");
    return inicio + dias.front().Data.toString(formato) + QStringLiteral(" e ") + dias.back().Data.toString(formato);
}

void contarMomento(TDiasVistorias &dias, const QDateTime &momento, qint64 contagem)
{
    for (TDiaVistorias &d : dias) {
        if (d.Data <= momento && momento <= d.DataF)
            d.Vistoriado += contagem;
    }
}

void contarVistorias(db::Query &consulta, const QStringList &linhas, const ParametrosContagem &parametros,
                     TDiasVistorias &dias)
{
    consulta.close();
    consulta.clearSql();
    consulta.clearParams();
    for (const QString &linha : linhas)
        consulta.addSql(linha);
    for (const auto &[nome, valor] : parametros)
        consulta.setInt(nome, valor);
    consulta.setDateTime(QStringLiteral("PAR_DT_INI"), dias.front().Data);
    consulta.setDateTime(QStringLiteral("PAR_DT_FIM"), dias.back().DataF);
    consulta.open();
    const QStringList campos = consulta.fieldNames();
    for (consulta.first(); !consulta.eof(); consulta.next())
        contarMomento(dias, consulta.asDateTime(campos.at(0)), consulta.value(campos.at(1)).toLongLong());
    consulta.close();
}
