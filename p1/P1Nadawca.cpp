#include "p1/P1Nadawca.h"

#include "p1/P1Wywolanie.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnError.h"

TP1Nadawca::TP1Nadawca() = default;
TP1Nadawca::~TP1Nadawca() = default;

void TP1Nadawca::Wczytaj(TP1Wywolanie& AWywolanie, bool ADowolnyPrac) {
    try {
        AWywolanie.PobierzCertyfikaty();
        Firma = std::make_unique<TP1_Firma>(0);
        Zaklad = std::make_unique<TP1_zaklad>(Firma.get(), 0);
        Lekarz = std::make_unique<TP1_LekarzPiel>();
        Lekarz->PobierzDane(0, QString(), ADowolnyPrac);
        Firma->WywalBledy();
        Zaklad->WywalBledy();
        Lekarz->WywalBledy();
        if (!ADowolnyPrac && Zaklad->Telefon.isEmpty() && Lekarz->Telefon.isEmpty())
            throw EKvnError(QStringLiteral("Brak telefonu lekarza i zakładu"));
    } catch (...) {
        Lekarz.reset();
        Zaklad.reset();
        Firma.reset();
        throw;
    }
    TP1Kontekst& k = AWywolanie.Kontekst;
    k.PodmiotRoot = Firma->Id_podmiotu_root;
    k.PodmiotExt = Firma->Id_podmiotu_ext;
    k.UzytkownikRoot = Lekarz->Id_uzytkownika_root;
    k.UzytkownikExt = Lekarz->Id_uzytkownika_ext;
    k.MiejscePracyRoot = Zaklad->Id_miejscepracy_root_skr;
    k.MiejscePracyExt = Zaklad->Id_miejscepracy_ext_skr;
    k.RolaBiznesowa = Lekarz->Id_rolabiznesowa;
}
