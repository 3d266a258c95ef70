#include "stores/oMagazynu.h"

#include "pharmacy/dmDokumentyMagazynowe.h"
#include "stores/dmStanyMagazynowe.h"

TobjMagazynu::TobjMagazynu(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_dokumenty(new TdmDokumentyMagazynowe(session, this)),
      m_stany(new TdmStanyMagazynowe(session, this)) {}

void TobjMagazynu::SetTypMaterialu(const QString& value) {
    m_typMaterialu = value;
    m_dokumenty->TypMaterialu = value;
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
}

void TobjMagazynu::SetRok(int value) {
    m_rok = value;
    m_dokumenty->Rok = value;
}

void TobjMagazynu::SetMiesiac(int value) {
    m_miesiac = value;
    m_dokumenty->Miesiac = value;
}
