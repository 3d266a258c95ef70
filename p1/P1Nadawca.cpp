#include "p1/P1Nadawca.h"

#include "framework/program/KvnProgram.h"
#include "p1/P1Wywolanie.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnError.h"
#include "registers/persons/dmOsoby.h"
#include "signing/dXMLSecure.h"
#include "signing/gPodpisXML.h"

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

TP1CertyfikatOperacji::TP1CertyfikatOperacji() {
    QByteArray certyfikat;
    QString haslo;
    const TKvnProgram* program = TKvnProgram::Current();
    CertyfikatOsoby(program != nullptr ? program->UserKey : 0, certyfikat, haslo);
    if (!certyfikat.isEmpty())
        OdczytajCertyfikat(certyfikat, haslo.toUtf8());
    else
        ZapamietujCertyfikat();
}

TP1CertyfikatOperacji::~TP1CertyfikatOperacji() {
    ZapomnijCertyfikat();
}

QByteArray PodpiszDokumentP1(const QByteArray& ADokument, const QString& ATytul, const QString& ABlad,
                             bool AZPowodem) {
    bool podpisane = false;
    QByteArray wynik;
    if (JestZapamietanyCertyfikat()) {
        podpisane = PodpiszXML(ADokument, false, true, false, true, false, QString(), true, false);
        wynik = PodpisanyXML;
    } else {
        podpisane = PodpiszDokumentElektroniczny(ATytul, ADokument, QString(), true);
        wynik = PodpisanyDokument;
    }
    if (!podpisane || wynik.isEmpty())
        throw EKvnError(AZPowodem ? ABlad + BladPodpisu : ABlad);
    return wynik;
}
