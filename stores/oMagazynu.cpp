#include "stores/oMagazynu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "stores/dmStanyMagazynowe.h"

TobjMagazynu::TobjMagazynu(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session), m_dokumenty(new TdmDokumentyMagazynowe(session, this)),
      m_stany(new TdmStanyMagazynowe(session, this)) {
    m_stany->objMagazynu = this;
}

TdmDataBase& TobjMagazynu::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

void TobjMagazynu::SetobjFinanse(TobjFinanse* value) {
    m_objFinanse = value;
    int zaklad = value ? value->Zaklad() : 0;
    if (zaklad <= 0)
        if (const TKvnProgram* program = TKvnProgram::Current())
            zaklad = program->OrgUnitKey();
    if (zaklad <= 0)
        return;
    SetMagazyn(zaklad);
    auto query = Session().NewQuery();
    QString typ = QStringLiteral("M");
    if (Czytaj(*query, QStringLiteral("SELECT GRUPA, TYPODDZIALU FROM Zaklady WHERE KLUCZ = :k"), zaklad)) {
        const QString grupa = Tekst(*query, "GRUPA");
        if (grupa.size() == 1 && QStringLiteral("RIOBPDZT").contains(grupa))
            typ = QStringLiteral("L");
        else if (grupa == u"G" && !Tekst(*query, "TYPODDZIALU").isEmpty())
            typ = Tekst(*query, "TYPODDZIALU");
    }
    SetTypMaterialu(typ);
}

void TobjMagazynu::SetTypMaterialu(const QString& value) {
    m_typMaterialu = value;
    m_dokumenty->TypMaterialu = value;
    m_stany->SetTypMaterialu(value);
}

void TobjMagazynu::SetPrzych_rozch(const QString& value) {
    m_dokumenty->Przych_rozch = value;
}

void TobjMagazynu::SetTyp_dokum(const QString& value) {
    m_dokumenty->Typ_dokum = value;
}

void TobjMagazynu::SetPodTyp_dokum(const QString& value) {
    m_dokumenty->PodTyp_dokum = value;
}

void TobjMagazynu::SetMagazyn(int value) {
    m_magazyn = value;
    m_dokumenty->Magazyn = value;
    m_stany->SetMagazyn(value);
    m_wgTypuWizyty = false;
    if (value <= 0)
        return;
    auto query = Session().NewQuery();
    if (Czytaj(*query, QStringLiteral("SELECT DANE FROM Zaklady WHERE KLUCZ = :k"), value)) {
        const TKvnParamList ustawienia(TranslatePolish(Tekst(*query, "DANE"), false));
        m_wgTypuWizyty = ustawienia.ReadAsBoolean(QStringLiteral("Domyslne"),
                                                  QStringLiteral("DoraviziWgTypuWizyty"), false);
    }
}

void TobjMagazynu::SetRok(int value) {
    m_rok = value;
    m_dokumenty->Rok = value;
}

void TobjMagazynu::SetMiesiac(int value) {
    m_miesiac = value;
    m_dokumenty->Miesiac = value;
}

bool TobjMagazynu::DokumentMagazynuEdit() const {
    return m_dokumenty->ObrotEdytowany() || m_dokumenty->PozycjaEdytowana();
}
