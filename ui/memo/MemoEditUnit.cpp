#include "ui/memo/MemoEditUnit.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QVariantList>
#include <utility>
#include <vector>

namespace {

// The set numbers of a list; an element that is not a whole number is left out.
QVariantList NumeryZestawow(QString lista) {
    QVariantList numery;
    for (QString element = CutToken(lista, u';'); !element.isEmpty(); element = CutToken(lista, u';')) {
        bool ok = false;
        const int numer = element.trimmed().toInt(&ok);
        if (ok)
            numery << numer;
    }
    return numery;
}

bool CzytajPojeciaZakladu(TKvnSqlQuery& query, int AZaklad) {
    QuickExecSQL(query,
                 {"SELECT", "  P.*,", "  L.Formatka, F.Ident AS FIdent, F.Nazwa AS FNazwa, F.Opis AS FOpis",
                  "FROM", "  ProceduryZakladu PZ", "  JOIN Procedury R ON R.Klucz = PZ.Procedura",
                  "  JOIN Zestawy Z ON Z.Zestaw = R.Zestaw", "  JOIN Formatki F ON F.Klucz = Z.Formatka",
                  "  JOIN Pola L ON L.Formatka = F.Klucz", "  JOIN Pojecia P ON P.Klucz = L.Pojecie",
                  "WHERE PZ.Zaklad = :zaklad", "ORDER BY P.Ident"},
                 {AZaklad});
    return true;
}

bool CzytajPojeciaZestawow(TKvnSqlQuery& query, const QString& AZestaw) {
    const QVariantList numery = NumeryZestawow(AZestaw);
    if (numery.isEmpty())
        return false;
    QStringList parametry;
    for (qsizetype i = 0; i < numery.size(); ++i)
        parametry << QStringLiteral(":zestaw%1").arg(i);
    QuickExecSQL(
        query,
        {"SELECT DISTINCT", "  P.*,", "  L.Formatka, F.Ident AS FIdent, F.Nazwa AS FNazwa, F.Opis AS FOpis",
         "FROM", "  Pojecia P", "  JOIN Pola L ON L.Pojecie = P.Klucz",
         "  JOIN Zestawy Z ON Z.Formatka = L.Formatka", "  JOIN Formatki F ON F.Klucz = Z.Formatka",
         "WHERE Z.Zestaw IN (" + parametry.join(QStringLiteral(", ")) + ")", "ORDER BY FIdent, P.Ident"},
        numery);
    return true;
}

QString Tekst(const TKvnSqlQuery& query, const char* pole) {
    return query.FieldByName(QString::fromLatin1(pole)).AsString();
}

QString TekstPolski(const TKvnSqlQuery& query, const char* pole) {
    return TranslatePolish(Tekst(query, pole), false);
}

} // namespace

void WczytajZestawStron(TKvnMemoEditObject& AEdytor, int AZaklad) {
    const std::unique_ptr<TKvnSqlQuery> query = NewQuery();
    const bool jestWynik = AZaklad != 0 ? CzytajPojeciaZakladu(*query, AZaklad)
                                        : CzytajPojeciaZestawow(*query, AEdytor.Zestaw());
    if (!jestWynik)
        return;

    TZestawStron& zestaw = AEdytor.ZestawStron();
    const TKvnProgram* program = TKvnProgram::Current();
    // Identifier of a sum concept -> the concepts that add their points to it.
    std::vector<std::pair<QString, std::vector<TOpisPojecia*>>> sumy;
    const auto dodajDoSumy = [&sumy](const QString& ident, TOpisPojecia* pojecie) {
        for (auto& [suma, skladniki] : sumy)
            if (suma.compare(ident, Qt::CaseInsensitive) == 0) {
                skladniki.push_back(pojecie);
                return;
            }
        sumy.push_back({ident, {pojecie}});
    };

    for (; !query->Eof(); query->Next()) {
        if (zestaw.PobierzStrone(query->FieldByName(QStringLiteral("FORMATKA")).AsInteger(),
                                 TekstPolski(*query, "FIDENT"), TekstPolski(*query, "FNAZWA")))
            zestaw.BiezacaStrona->opis = TekstPolski(*query, "FOPIS");
        if (!zestaw.PobierzPole(query->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                                TekstPolski(*query, "IDENT"), TekstPolski(*query, "NAZWA")))
            continue;
        TOpisPojecia& pojecie = *zestaw.BiezacaStrona->BiezacePole;
        pojecie.grupa = Tekst(*query, "GRUPA");
        pojecie.TypWartosci = Tekst(*query, "TYPWARTOSCI");
        pojecie.Format = Tekst(*query, "FORMAT");
        pojecie.Domyslne = Tekst(*query, "DOMYSLNE");
        pojecie.JM = Tekst(*query, "JM");
        pojecie.zakres = TextToLines(TekstPolski(*query, "ZAKRES"));
        pojecie.normy = TextToLines(Tekst(*query, "NORMY"));
        pojecie.SumowacDo = Tekst(*query, "SUMOWAC_DO");
        pojecie.Punkty = TextToLines(Tekst(*query, "PUNKTY"));
        pojecie.OpisJM =
            program ? program->Params.ReadAsString(QStringLiteral("JednostkiMiary"), pojecie.JM) : QString();
        if (!pojecie.SumowacDo.isEmpty())
            dodajDoSumy(pojecie.SumowacDo, &pojecie);
    }

    for (const auto& [ident, skladniki] : sumy) {
        TOpisPojecia* suma = zestaw.WyszukajOpisPojecia(ident, true);
        if (suma)
            suma->WynikSumowania = true;
        for (TOpisPojecia* skladnik : skladniki)
            skladnik->SumaDoPojecia = suma;
    }
}
