#pragma once

#include <QString>
#include <QStringList>

// The base of the parties of a P1 document: what an object filled from the database found wrong
// waits in its list, so that the user reads every problem at once before anything is written.
class TP1_DataObject {
public:
    TP1_DataObject() = default;
    virtual ~TP1_DataObject() = default;
    TP1_DataObject(const TP1_DataObject&) = delete;
    TP1_DataObject& operator=(const TP1_DataObject&) = delete;

    const QStringList& Bledy() const { return m_bledy; }
    bool SaBledy() const { return m_saBledy; }

    void DoBledu(const QString& ABlad);
    // The list as one message box.
    void WyswietlBledy() const;
    // One EKvnError holding every text, joined by LF CR (between non-empty texts only).
    void WywalBledy() const;

private:
    QStringList m_bledy;
    bool m_saBledy = false;
};
