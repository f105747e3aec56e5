#pragma once

#include <QString>

// A small disk of its own: a tmpfs of a few megabytes mounted on a folder for
// the life of the object. Only the superuser may mount; elsewhere mounted()
// is false and why() says so, for the test to skip with that message.
class SmallDisk {
public:
    SmallDisk(const QString& folder, int megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString why() const { return why_; }
    // Writes a filler file until the disk takes no more.
    void Fill() const;

private:
    QString folder_;
    bool mounted_ = false;
    QString why_;
};
