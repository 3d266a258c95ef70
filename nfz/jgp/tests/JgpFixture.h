#pragma once

#include "testsupport/db/SessionTestBed.h"

#include <QString>
#include <QVariant>

// The rows of one JGP parameter version, written into the suite's database as they are named:
//   Jgp(db, 901).grupa("A01", "5.51.01.0001", 5000).lproc("L1", "47.01", ">2")
//       .regula("A01", "ICD9", "L1", {{"ogr_cpob", "P1"}});
class Jgp {
public:
    Jgp(SessionDatabase& db, int wersja) : m_db(db), m_wersja(wersja) {}

    // A group with its name, product and the points of all three hospitalisation modes
    // (JGP_GRUPY and JGP_ZAKRESY); without points (punkty < 0) no JGP_ZAKRESY row.
    Jgp& grupa(const char* grupa, const char* kodProd, double punkty, const char* nazwa = "Grupa testowa") {
        Wstaw("Jgp_grupy", {{"GRUPA", grupa}, {"WERSJA", m_wersja}, {"NAZWA", nazwa}, {"KOD_PROD", kodProd}});
        if (punkty >= 0) {
            zakres(grupa, punkty, punkty, punkty);
        }
        return *this;
    }
    Jgp& zakres(const char* grupa, double hosp, double hplan, double jedenDzien) {
        Wstaw("Jgp_zakresy", {{"GRUPA", grupa},
                              {"WERSJA", m_wersja},
                              {"PUNKTY_HOSP", hosp},
                              {"PUNKTY_HPLAN", hplan},
                              {"PUNKTY_1DZIEN", jedenDzien}});
        return *this;
    }
    Jgp& lproc(const char* lista, const char* kod, const char* ranga) {
        Wstaw("Jgp_lproc",
              {{"WERSJA", m_wersja}, {"KOD_LISTY", lista}, {"KOD_ICD9", kod}, {"RANGA_ICD9", ranga}});
        return *this;
    }
    Jgp& lrozp(const char* lista, const char* kod) {
        Wstaw("Jgp_lrozp", {{"WERSJA", m_wersja}, {"KOD_LISTY", lista}, {"KOD_ICD10", kod}});
        return *this;
    }
    // A rule of the group reached through a list; the conditions by their column names.
    Jgp& regula(const char* grupa, const char* typListy, const char* kodListy,
                const QVariantMap& warunki = {}) {
        QVariantMap wiersz = {
            {"GRUPA", grupa}, {"WERSJA", m_wersja}, {"TYP_LISTY", typListy}, {"KOD_LISTY", kodListy}};
        for (auto it = warunki.begin(); it != warunki.end(); ++it) {
            wiersz.insert(it.key().toUpper(), it.value());
        }
        Wstaw("Jgp_param", wiersz);
        return *this;
    }
    // An excluded unit; a null kodSwiad stores NULL.
    Jgp& wylaczona(const char* symbol, const char* kodSwiad, int kodyIcd) {
        Wstaw("Jgp_wyl_jedn",
              {{"WERSJA", m_wersja},
               {"SYMBOL", symbol},
               {"KOD_SWIAD", kodSwiad != nullptr ? QVariant(QString::fromUtf8(kodSwiad)) : QVariant()},
               {"KODY_ICD", kodyIcd}});
        return *this;
    }
    Jgp& ogrPobytu(const char* kod, const char* jednostka, int ponizej, int powyzej) {
        Wstaw("Jgp_ogr_pob", {{"WERSJA", m_wersja},
                              {"KOD", kod},
                              {"JEDNOSTKA", jednostka},
                              {"PONIZEJ", ponizej},
                              {"POWYZEJ", powyzej}});
        return *this;
    }
    Jgp& ogrWieku(const char* kod, const char* jednostka, int ponizej, int powyzej) {
        Wstaw("Jgp_ogr_wieku", {{"WERSJA", m_wersja},
                                {"KOD", kod},
                                {"JEDNOSTKA", jednostka},
                                {"PONIZEJ", ponizej},
                                {"POWYZEJ", powyzej}});
        return *this;
    }
    Jgp& trybPrzyjecia(const char* kod, int tryb) {
        Wstaw("Jgp_ogr_przyj", {{"WERSJA", m_wersja}, {"KOD", kod}, {"TRYB", tryb}});
        return *this;
    }
    Jgp& osobodni(const char* grupa, double do2Dni, int dniFin, double punktOsbd) {
        Wstaw("Jgp_osobodni", {{"WERSJA", m_wersja},
                               {"GRUPA", grupa},
                               {"PUNKTY_DO_2DNI", do2Dni},
                               {"DNI_FIN", dniFin},
                               {"PUNKT_OSBD", punktOsbd}});
        return *this;
    }
    Jgp& wersja(int rok, int od, int doMiesiaca, int algorytm) {
        Wstaw("Jgp_wersja", {{"ROK", rok},
                             {"MIESIAC_OD", od},
                             {"MIESIAC_DO", doMiesiaca},
                             {"WERSJA", m_wersja},
                             {"ALGORYTM", algorytm}});
        return *this;
    }

private:
    void Wstaw(const char* tabela, const QVariantMap& wiersz) {
        QVariantList wartosci;
        for (const QVariant& v : wiersz) {
            wartosci << (v.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(v.toByteArray()))
                                                             : v);
        }
        m_db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QString::fromLatin1(tabela), wiersz.keys().join(u','),
                           QStringList(wiersz.size(), QStringLiteral("?")).join(u',')),
                  wartosci);
    }

    SessionDatabase& m_db;
    int m_wersja;
};
