#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <string>

#include "core/Date.h"
#include "core/Position.h"
#include "core/Time.h"

// One fix of the receiver, read from an RMC sentence. Valid says that the
// sentence was an RMC sentence whose time, coordinates, speed and date could
// all be read; whether the receiver had a fix is the status letter, 'A'.
class GPS_RMC {
 public:
  // The empty record, "Rmc vuota", not valid.
  GPS_RMC();
  // Reads the sentence; keeps its text up to the first zero byte. The
  // checksum is not verified here.
  GPS_RMC(const std::string& sentence, std::uint32_t receiveTime);
  // As above, received now.
  explicit GPS_RMC(const std::string& sentence);
  // A fix made from values, "Stringa gps costruita": both statuses set to
  // status, valid, received now.
  GPS_RMC(const Time& time, char status, const Position& position, float speed, float course,
          const Date& date, float magneticVariation);

  // The UTC time of the fix.
  Time getTime() const { return time_; }
  // Low 32 bits of the milliseconds since 1970 at which it was received.
  std::uint32_t getReceiveTime() const { return receiveTime_; }
  int getStatus() const { return status_; }
  // A second copy of the status, cleared on its own by the lap timing.
  int getStatusB() const { return statusB_; }
  const Position& getPosition() const { return position_; }
  // Knots over ground.
  float getSpeed() const { return speed_; }
  float getCourse() const { return course_; }
  Date getDate() const { return date_; }
  float getMagneticVariation() const { return magneticVariation_; }
  bool isValid() const { return valid_; }
  QString getSentence() const { return sentence_; }

  void setReceiveTime(std::uint32_t receiveTime) { receiveTime_ = receiveTime; }
  void invalidateStatus() { status_ = 'V'; }
  void invalidateStatusB() { statusB_ = 'V'; }

 private:
  void parse(const std::string& sentence);

  Time time_;
  std::uint32_t receiveTime_ = 0;
  std::int32_t status_ = 'V';
  std::int32_t statusB_ = 'V';
  Position position_;
  float speed_ = 0;
  float course_ = 0;
  Date date_;
  float magneticVariation_ = 0;
  bool valid_ = true;
  QString sentence_;
};

Q_DECLARE_METATYPE(GPS_RMC)
