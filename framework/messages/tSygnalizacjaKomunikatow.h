#pragma once

#include "framework/messages/tProcesProgramu.h"

// The thread that tells a logged-in user of new system messages. It only keeps time: every
// 5 seconds it has the main thread count the user's unread messages, and the main thread writes
// the count into Params, section KOMUNIKATY, key ILOSC. An error of the count ends the counting;
// the last count published stays.
class thrSygnalizacjaKomunikatow : public thrProcesProgramu {
    Q_OBJECT

public:
    static constexpr qint64 OdstepLiczeniaMs = 5000;
    static constexpr unsigned long UspienieMs = 200;

    explicit thrSygnalizacjaKomunikatow(QObject* parent = nullptr);
    ~thrSygnalizacjaKomunikatow() override;

protected:
    void Process() override;

private:
    // On the main thread.
    void PoliczKomunikaty();
};

// Starts the thread once, with the shared list made on the first start; a second call while
// the thread exists does nothing. Called on the main thread after a login.
void StartSygnalizacjiKomunikatow();
// Stops the thread and frees it; the shared list and its last count stay.
void StopSygnalizacjiKomunikatow();
// The last count published is above 0.
bool SaNoweKomunikaty();

// The thread while it exists, and the shared list once made (nullptr otherwise).
thrSygnalizacjaKomunikatow* SygnalizacjaKomunikatow();
TKvnParamList* ParametryKomunikatow();
// The end of the program: stops a thread still present and frees the shared list.
void KoniecSygnalizacjiKomunikatow();
