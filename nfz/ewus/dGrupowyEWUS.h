#pragma once

#include "framework/session/KvnSqlQuery.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The lists the group eWUS work builds (the values of the window's choices).
enum class TWykazEWUS {
    ZapisaniPrzychodni = 0,
    DzisiejsiPrzychodni = 1,
    BiezacySzpitala = 2,
    UzupelnienieWizyt = 3,
    UzupelnieniePobytow = 4,
    UzupelnienieOdmow = 5,
    StaliPoradni = 6,
};

// The choices a list is read with.
struct TWarunkiWykazuEWUS {
    TWykazEWUS Wykaz = TWykazEWUS::ZapisaniPrzychodni;
    QDateTime Dzis, Jutro;
    // The period of a completion: its first day and the day after its last.
    QDateTime Od, DoDnia;
    bool TylkoNFZ = false;
    int Instalacja = 0;
    // The registration desk (> 0), the internet's mark, or none.
    int Rejestracja = 0;
    int ZInternetu = -1;
    int Gabinet = 0;
};

// One NFZ installation of the eWUS service.
struct TInstalacjaEWUS {
    int Klucz = 0;
    QString KodSwiadcz;
    QString Oddzial;
};

// The reads and writes of the group eWUS work: the patients, stays and visits each list takes,
// the units and installations the window offers, and the answers written back. Every value is
// bound; the pieces of a list's statement come from the closed set of lists.
class TdmGrupowyEWUS {
public:
    // The list's rows, by name and PESEL (none for a list that cannot be read).
    static std::unique_ptr<TKvnSqlQuery> Wykaz(const TWarunkiWykazuEWUS& w);
    // The rights of the person (none without a database or a person).
    static std::optional<QString> PrawaOsoby(int AOsoba);
    // The active units of the group that the program serves, by name (none without a database).
    static std::vector<std::pair<int, QString>> Zaklady(const QString& AGrupa);
    static std::vector<TInstalacjaEWUS> Instalacje();
    static std::optional<QString> DaneZakladu(int AZaklad);
    static QString PeselPacjenta(int APacjent);
    static bool MaUprawnieniaPobytu(int APobyt);

    // The patient's answer and its row in the answers, by two statements prepared once for a run.
    class TZapisOdpowiedzi {
    public:
        TZapisOdpowiedzi();
        void Zapisz(int APacjent, const QString& AStatus, const QDateTime& ACzas, const QString& AOznRec,
                    const QString& ADane);

    private:
        std::unique_ptr<TKvnSqlQuery> m_pacjent, m_odpowiedz;
    };
};
