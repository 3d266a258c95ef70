#include "admission/dPacjenciWrotnii.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"

TdmPacjenciWrotnii::TdmPacjenciWrotnii() = default;

TdmPacjenciWrotnii::~TdmPacjenciWrotnii() = default;

std::vector<std::pair<int, QString>> TdmPacjenciWrotnii::IzbyPrzyjec() {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT Z.Klucz, Z.Nazwa FROM Zaklady Z"),
              QStringLiteral("WHERE Z.Grupa = 'I' AND Z.ModulObslugi = 'T' AND"),
              QStringLiteral("  (Z.Aktywny IS NULL OR Z.Aktywny = 'T')"), QStringLiteral("ORDER BY Z.Nazwa")};
    q->Open();
    std::vector<std::pair<int, QString>> izby;
    for (; !q->Eof(); q->Next())
        izby.emplace_back(q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                          DecodePolishEntities(q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed()));
    return izby;
}

std::optional<TDaneRuchuPobytu> TdmPacjenciWrotnii::DaneRuchuPobytu(int APobyt) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (!m_qDane) {
        m_qDane = db.NewQuery();
        m_qDane->SQL = {
            QStringLiteral("SELECT D.Klucz, D.Prz_data, D.Wyp_data, D.ChorobaZas1, D.ChorobaWsp1,"),
            QStringLiteral("  O.Nazwisko AS LekNazwisko, O.Imie AS LekImie"),
            QStringLiteral("FROM DaneRuchuSzpitalnego D"),
            QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = D.Wyp_osoba"),
            QStringLiteral("WHERE D.Pobyt = :pobyt")};
        m_qKsiega = db.NewQuery();
        m_qKsiega->SQL = {QStringLiteral("SELECT FIRST 1 N.Numer, N.Rok FROM NumeryRuchuSzpitalnego N"),
                          QStringLiteral("WHERE N.KluczDanych = :k AND N.Rok = (SELECT MAX(N2.Rok)"),
                          QStringLiteral("  FROM NumeryRuchuSzpitalnego N2 WHERE N2.KluczDanych = :k2)")};
    }
    m_qDane->Params = {APobyt};
    m_qDane->Open();
    if (m_qDane->IsEmpty())
        return std::nullopt;
    const TKvnSqlQuery& q = *m_qDane;
    TDaneRuchuPobytu dane;
    dane.Przyjecie = q.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime();
    dane.Wypis = q.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
    dane.ChorobaZas1 = q.FieldByName(QStringLiteral("CHOROBAZAS1")).AsString();
    dane.ChorobaWsp1 = q.FieldByName(QStringLiteral("CHOROBAWSP1")).AsString();
    dane.Lekarz = (q.FieldByName(QStringLiteral("LEKNAZWISKO")).AsString().trimmed() + u' ' +
                   q.FieldByName(QStringLiteral("LEKIMIE")).AsString().trimmed())
                      .trimmed();
    const int klucz = q.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    m_qKsiega->Params = {klucz, klucz};
    m_qKsiega->Open();
    if (!m_qKsiega->IsEmpty())
        dane.Ksiega = m_qKsiega->FieldByName(QStringLiteral("NUMER")).AsString() + u'/' +
                      m_qKsiega->FieldByName(QStringLiteral("ROK")).AsString();
    return dane;
}
