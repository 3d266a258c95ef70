#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// A film played inside a window. The Qt Multimedia player sits in the media part
// (libkvn_media.so), opened at the first film shown.
class KvnMediaView {
public:
    virtual ~KvnMediaView() = default;

    // The control to lay out in the window.
    virtual QWidget* Widget() = 0;
    // The file played from now on; an empty name lets go of the last one.
    virtual void SetSource(const QString& fileName) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetPosition(qint64 ms) = 0;

    // What the player reports: the length of the film and the place reached, in milliseconds.
    std::function<void(qint64)> OnDurationChanged;
    std::function<void(qint64)> OnPositionChanged;

    // The player of the media part; where the part cannot be opened, a view telling why in place
    // of the film.
    static std::unique_ptr<KvnMediaView> Create(QWidget* parent);
};
