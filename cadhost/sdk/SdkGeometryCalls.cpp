// The SDK's plane and space geometry helpers.
#include "CadSdk.h"
#include "SdkHost.h"
#include "SdkValues.h"

#include <cmath>
#include <numbers>

extern "C" {

double acutDistance(const SdkPoint from, const SdkPoint to) {
    return std::hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
}

double acutAngle(const SdkPoint from, const SdkPoint to) {
    const double angle = std::atan2(to[1] - from[1], to[0] - from[0]);
    // atan2 gives angles from -pi to pi, and negative ones get a full turn added: from (0, 0) to
    // (0, -1), -pi/2 becomes 3*pi/2. The third coordinate plays no part.
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// The step is made in the plane, and the third coordinate is copied. result may be the same array
// as from, because each coordinate is read before it is overwritten.
void acutPolar(const SdkPoint from, double angle, double distance, SdkPoint result) {
    result[0] = from[0] + distance * std::cos(angle);
    result[1] = from[1] + distance * std::sin(angle);
    result[2] = from[2];
}

int acedTrans(const SdkPoint point, const ResultBuffer* from, const ResultBuffer* to,
              int displacement, SdkPoint result) {
    using cadhost::lisp::Value;
    cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
    if (!from || !to || !host.currentDocument()) {
        return RTERROR;
    }
    cadhost::lisp::Interpreter& in = host.currentDocument()->interpreter();
    const auto fromValue = cadhost::sdk::itemValue(*from, in, host);
    const auto toValue = cadhost::sdk::itemValue(*to, in, host);
    if (!fromValue || !toValue) {
        return RTERROR;
    }
    const Value p =
        cadhost::lisp::list({Value::real(point[0]), Value::real(point[1]), Value::real(point[2])});
    std::vector<Value> arguments = {p, *fromValue, *toValue};
    // A displacement is told to trans by a T as last argument; for a point the argument is left
    // out.
    if (displacement) {
        arguments.push_back(in.t());
    }
    const auto moved = host.callLisp("trans", std::move(arguments));
    if (!moved || !moved->isCons()) {
        return RTERROR;
    }
    const std::vector<Value> coordinates = cadhost::lisp::listItems(*moved);
    for (std::size_t i = 0; i < 3; ++i) {
        // A coordinate that trans does not give as a number becomes 0, so all three of result are
        // set on success.
        result[i] =
            i < coordinates.size() && coordinates[i].isNumber() ? coordinates[i].asNumber() : 0;
    }
    return RTNORM;
}

} // extern "C"
