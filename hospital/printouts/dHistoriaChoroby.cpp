#include "hospital/printouts/dHistoriaChoroby.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/data/KvnField.h"

namespace {

std::vector<TZalacznikDokumentu> Zalaczniki(const QString& warunek, const QVariant& wartosc) {
    auto q = TdmDataBase::GlobalRequired().NewQuery(true);
    q->SQL = {QStringLiteral("SELECT lp, opis, zawartosc, dane FROM Dokumenty_teczki"), warunek,
              QStringLiteral("ORDER BY lp")};
    q->Params = {wartosc};
    q->Open();
    std::vector<TZalacznikDokumentu> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({q->FieldByName(QStringLiteral("lp")).AsInteger(),
                         q->FieldByName(QStringLiteral("opis")).AsString(),
                         q->FieldByName(QStringLiteral("zawartosc")).AsString().trimmed(),
                         q->FieldByName(QStringLiteral("dane")).Value()});
    return wynik;
}

} // namespace

int TdmHistoriaChoroby::BadanieWizyty(int APacjent, int APobyt, int AZaklad, int AWizyta) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT klucz FROM Historia"), QStringLiteral("WHERE"),
              QStringLiteral("  procedura IS NULL AND typ = 'B' AND rodzaj = 'B' AND "),
              QStringLiteral("  pacjent = :pac AND pobyt = :pob AND wizyta = :wiz AND zaklad = :zak")};
    q->Params = {APacjent, APobyt, AWizyta, AZaklad};
    q->Open();
    return q->Eof() ? 0 : q->FieldByName(QStringLiteral("klucz")).AsInteger();
}

std::vector<TProceduraZlecenia> TdmHistoriaChoroby::ProceduryZlecenia(int AZlecenie) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT P.Nazwa, P.MKPM FROM Procedury P, Procedury_zlecenia Z"),
              QStringLiteral("WHERE P.Klucz = Z.Procedura AND Z.Zlecenie = :zlecenie")};
    q->Params = {AZlecenie};
    q->Open();
    std::vector<TProceduraZlecenia> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({q->FieldByName(QStringLiteral("nazwa")).AsString(),
                         q->FieldByName(QStringLiteral("mkpm")).AsString().trimmed()});
    return wynik;
}

std::vector<TZalacznikDokumentu> TdmHistoriaChoroby::ZalacznikiDokumentu(int AKlucz) {
    return Zalaczniki(QStringLiteral("WHERE klucz = :klucz"), AKlucz);
}

std::vector<TZalacznikDokumentu> TdmHistoriaChoroby::ZalacznikiOryginalu(int AOryginal) {
    return Zalaczniki(QStringLiteral("WHERE oryginal = :oryginal"), AOryginal);
}
