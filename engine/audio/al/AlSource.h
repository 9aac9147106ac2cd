// One OpenAL source, deleted with the object. Without a device every call does nothing and the
// source never plays.
#pragma once

namespace engine::al {

class AlSource {
public:
    AlSource();
    AlSource(const AlSource&) = delete;
    AlSource& operator=(const AlSource&) = delete;
    ~AlSource();

    // False without a device, or once the device was closed since the source was made.
    bool IsValid() const;

    // Stops the source first; 0 takes the buffer off.
    void SetBuffer(unsigned buffer);
    void SetGain(float gain);
    // Kept above zero: OpenAL takes no zero or negative pitch.
    void SetPitch(float pitch);
    void SetLooping(bool looping);
    // From the start of the buffer.
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    unsigned id_ = 0;
    unsigned generation_ = 0;
};

}  // namespace engine::al
