#include "clinic/dmRuchPrzychodni.h"

#include "framework/dataset/KvnClientDataSet.h"

namespace {

struct Kolumna {
    const char* nazwa;
    KvnFieldType typ;
    int rozmiar;
};

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType T = KvnFieldType::DateTime;

const Kolumna kKolumny[] = {
    {"KLUCZ", I, 0},
    {"CHOROBA", S, 8},
    {"CHOROBAZAS1", S, 8},
    {"CHOROBAZAS2", S, 8},
    {"CHOROBAZAS3", S, 8},
    {"CHOROBAWSP1", S, 8},
    {"CHOROBAWSP2", S, 8},
    {"CHOROBAWSP3", S, 8},
    {"PRZYPADEK", S, 1},
    {"PODSTAWA", S, 2},
    {"SKR_ZAKLAD", I, 0},
    {"SKR_OSOBA", I, 0},
    {"SKR_FIRMA", I, 0},
    {"SKR_LEK_NI", S, 60},
    {"SKR_LEK_NR", S, 20},
    {"SKR_LEK_TP", S, 5},
    {"SKR_KONTRAKT", S, 40},
    {"SKR_JEDN", S, 15},
    {"SKR_JEDN_VIII", S, 15},
    {"SKR_DATA", T, 0},
    {"SKR_ROOT", S, 60},
    {"SKR_EXTENSION", S, 22},
    {"TYPWIZYTY", S, 5},
    {"PROGRAMMED", S, 5},
    {"SYGN_PISMA_ZGODY", S, 30},
    {"UBEZP_PODSTAWA", S, 1},
    {"DECYZJA_NR", S, 20},
    {"DECYZJA_OD", T, 0},
    {"DECYZJA_DO", T, 0},
    {"DOK_UBEZP_PANSTWO", S, 3},
    {"DOK_UBEZP_TYP_INSTYTUCJI", S, 1},
    {"DOK_UBEZP_ODDZIAL_NFZ", S, 5},
    {"DOK_UBEZP_GMINA", S, 60},
    {"DOK_UBEZP_GMINA_ORGAN", S, 60},
    {"DOK_UBEZP_FIRMA_KOD", S, 20},
    {"DOK_UBEZP_FIRMA_AKRONIM", S, 40},
    {"DOK_UBEZP_FIRMA_CWU", S, 30},
    {"DOK_UBEZP_TYP_DOKUM", S, 2},
    {"DOK_UBEZP_RODZAJ_E", S, 10},
    {"DOK_UBEZP_NUMER", S, 40},
    {"DOK_UBEZP_DATA_WYST", T, 0},
    {"DOK_UBEZP_DATA_OD", T, 0},
    {"DOK_UBEZP_DATA_DO", T, 0},
    {"DOK_UBEZP_TYTUL_UBEZP", S, 5},
    {"DOK_UBEZP_PODMIOT", S, 100},
    {"DOK_UBEZP_NPWZ", S, 10},
    {"DOK_UBEZP_NAZWA", S, 100},
    {"DOK_UBEZP_MIESIAC", I, 0},
    {"DOK_UBEZP_ROK", I, 0},
    {"DOK_UBEZP_ZUS", S, 20},
    {"DOK_UBEZP_ZGLOSZENIE", S, 3},
    {"DOK_UBEZP_OSW_TYP", S, 5},
    {"DOK_UBEZP_OSW_PDST", S, 5},
    {"DOK_UBEZP_POCZATEK", T, 0},
    {"DOK_UBEZP_KONIEC", T, 0},
    {"DLA_ZAKLAD", I, 0},
    {"DLA_NAZWA", S, 100},
    {"INFORMACJADLAKIERUJACEGO", S, 1},
};

} // namespace

TdmRuchPrzychodni::TdmRuchPrzychodni(QObject* owner) : QObject(owner) {
    m_skierowania = new TKvnClientDataSet(this);
    m_skierowania->setObjectName(QStringLiteral("Skierowania"));
    for (const Kolumna& k : kKolumny)
        m_skierowania->AddField(QString::fromLatin1(k.nazwa), k.typ, k.rozmiar, KvnFieldKind::Data);
    m_skierowania->CreateDataSet();
    // The list is chosen from, never written to the database.
    m_skierowania->SetLogChanges(false);
}

TdmRuchPrzychodni::~TdmRuchPrzychodni() = default;
