#pragma once

#include "p1/P1_DataObject.h"
#include "platform/xml/XmlNode.h"

#include <QDate>

class XmlDocument;

// The medical worker: the author and legal authenticator of a P1 document and the user of a P1
// call.
class TP1_LekarzPiel : public TP1_DataObject {
public:
    // P1's business roles of the worker.
    static inline const QString kRolaLekarz = QStringLiteral("LEKARZ_LEK_DENTYSTA_FELCZER");
    static inline const QString kRolaPielegniarka = QStringLiteral("PIELEGNIARKA_POLOZNA");
    static inline const QString kRolaAdministracja = QStringLiteral("PRACOWNIK_ADMINISTRACYJNY");

    TP1_LekarzPiel() = default;
    // The author of a received document; reports nothing.
    explicit TP1_LekarzPiel(const XmlDocument& ADocument);

    QString Id_uzytkownika_root;
    QString Id_uzytkownika_ext;
    QString Id_rolabiznesowa;
    QString Kod;
    QString Nazwa;
    QString Tytul;
    QString Imie;
    QString Nazwisko;
    QString Telefon;
    QString KodSpecjalnosci;
    QString NazwaSpecjalnosci;

    // AKlucz 0: the logged-in user with his group; ADowolnyPrac admits an administrative worker.
    void PobierzDane(int AKlucz, const QString& AGrupa, bool ADowolnyPrac);

    XmlNode Osoba(XmlNode ANode) const;
    XmlNode Author(XmlNode ANode, const QString& ATemplate, const QDate& ADataWyst, bool ASpecjalnosc) const;
    XmlNode LegalAuthenticator(XmlNode ANode, const QDate& ADataWyst) const;
};
