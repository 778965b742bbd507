// SPDX-License-Identifier: MIT
#include "places/locator.h"

#include <algorithm>

#include "places/chinese_place.h"
#include "places/country_names.h"
#include "places/libloc_reader.h"
#include "places/open_place_file.h"

namespace qirvo {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// The country as the place's file names it ("韩国", not the list's "大韩民国"), in Chinese
// from the list where the file writes it in English; its code from the file, or from the IP
// location data when both name the same country.
void TakeCountry(const Place& place, Location& location, const CountryNames& countries) {
  const bool same = place.countryCode.empty() ? place.country == location.countryName
                                              : place.countryCode == location.countryCode;
  if (!same) location.countryCode = place.countryCode;
  if (!place.country.empty() && !(IsAscii(place.country) && !location.countryCode.empty()))
    location.countryName = place.country;
  else if (!same)
    location.countryName = countries.NameOf(place.countryCode);
}

}  // namespace

struct Locator::Impl {
  std::unique_ptr<LiblocReader> network;
  std::vector<std::unique_ptr<PlaceReader>> places;
  std::vector<PlaceFile> placeFiles;  // in the order of `places`
  std::vector<std::string> warnings;
  CountryNames countries;

  void AddNetwork(Location& location, const Address& address) const;
  void AddPlace(Location& location, const Address& address) const;
};

void Locator::Impl::AddNetwork(Location& location, const Address& address) const {
  std::optional<NetworkFacts> facts = network->Find(address);
  if (!facts) return;
  location.networkSource = network->Path();
  if (!facts->countryCode.empty()) {
    location.countryName = countries.NameOf(facts->countryCode);
    location.countryCode = std::move(facts->countryCode);
  }
  location.asNumber = facts->asNumber;
  location.asName = std::move(facts->asName);
  location.flags = std::move(facts->flags);
}

namespace {

struct Found {
  Place place;
  const PlaceReader* reader;
};

// Whether `other` says nothing against `place`: each part it knows is the same.
bool Agrees(const Place& other, const Place& place) {
  const auto same = [](const std::string& a, const std::string& b) {
    return a.empty() || b.empty() || a == b;
  };
  return same(other.countryCode, place.countryCode) && same(other.country, place.country) &&
         same(other.region, place.region) && same(other.city, place.city);
}

// The file that knows most of the place; between files that know as much, the newer data.
const Found* MostSpecific(const std::vector<Found>& found) {
  const Found* best = nullptr;
  for (const Found& f : found) {
    const int depth = f.place.Depth();
    if (depth == 0) continue;
    if (!best || depth > best->place.Depth() ||
        (depth == best->place.Depth() && f.reader->Info().built > best->reader->Info().built))
      best = &f;
  }
  return best;
}

}  // namespace

// The place from the one file that knows most of it: never a country from one file and a
// city from another. A country the IP location data disagrees on is the file's, code and all.
// The ISP comes from that file, else from the first that agrees with it on the place (or from
// the first that has one, when no file knows the place).
void Locator::Impl::AddPlace(Location& location, const Address& address) const {
  std::vector<Found> found;
  for (const std::unique_ptr<PlaceReader>& reader : places) {
    try {
      if (std::optional<Place> place = reader->Find(address)) {
        NormalizeChinesePlace(*place);
        CompleteForeignPlace(*place, countries);
        found.push_back({std::move(*place), reader.get()});
      }
    } catch (const DatabaseError& e) {
      if (location.error.empty()) location.error = e.what();
    }
  }
  const Found* best = MostSpecific(found);
  const Found* isp = best && !best->place.isp.empty() ? best : nullptr;
  for (const Found& f : found)
    if (!isp && !f.place.isp.empty() && (!best || Agrees(f.place, best->place))) isp = &f;
  if (isp) location.isp = isp->place.isp, location.ispSource = isp->reader->Path();
  if (!best) return;
  const Place& place = best->place;
  location.placeSource = best->reader->Path();
  location.attribution = best->reader->Info().attribution;
  if (!place.country.empty() || !place.countryCode.empty()) TakeCountry(place, location, countries);
  location.region = place.region;
  location.city = place.city;
  location.district = place.district;
}

Locator::Locator(const LocatorFiles& files) : impl_(std::make_unique<Impl>()) {
  impl_->network = std::make_unique<LiblocReader>(
      files.locationDatabase.empty() ? DefaultLocationDatabase() : files.locationDatabase);
  for (const PlaceFile& file : files.placeDatabases) {
    if (!file.noteProblem.empty()) impl_->warnings.push_back(file.noteProblem);
    try {
      impl_->places.push_back(OpenPlaceReader(file.path));
      impl_->placeFiles.push_back(file);
    } catch (const DatabaseError& e) {
      if (!file.installed) throw;
      impl_->warnings.push_back(std::string("left out ") + e.what());
    }
  }
}

Locator::~Locator() = default;

std::optional<Location> Locator::Locate(std::string_view text) const {
  const std::optional<Address> address = ParseAddress(text);
  if (!address) return std::nullopt;
  return Locate(*address);
}

Location Locator::Locate(const Address& address) const {
  Location location;
  location.ip = FormatAddress(address);
  location.kind = KindOf(address);
  if (location.kind != AddressKind::kPublic) return location;
  impl_->AddNetwork(location, address);
  impl_->AddPlace(location, address);
  return location;
}

namespace {

DatabaseInfo InfoOf(const std::string& path, const PlaceDataInfo& info) {
  return DatabaseInfo{path,        info.format,  info.description, info.built,
                      info.vendor, info.licence, info.networks,    info.ipv4,
                      info.ipv6,   info.fields,  info.languages,   ""};
}

}  // namespace

std::vector<DatabaseInfo> Locator::Databases() const {
  std::vector<DatabaseInfo> all{InfoOf(impl_->network->Path(), impl_->network->Info())};
  for (size_t i = 0; i < impl_->places.size(); ++i) {
    DatabaseInfo db = InfoOf(impl_->places[i]->Path(), impl_->places[i]->Info());
    db.networks = impl_->places[i]->CountNetworks();
    const PlaceFile& file = impl_->placeFiles[i];
    if (!file.licence.empty()) db.licence = file.licence;
    db.origin = file.origin;
    all.push_back(std::move(db));
  }
  return all;
}

const std::vector<std::string>& Locator::Warnings() const { return impl_->warnings; }

}  // namespace qirvo
