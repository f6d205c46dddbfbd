#!/usr/bin/env bash
# The station against a real KISS TNC: Debian's direwolf on loopback, in a
# network namespace of its own (it listens on every address).
#   - gen_packets makes audio of two packets; direwolf decodes it from stdin
#     and hands the frames to the station over KISS TCP; the test checks the
#     station's tables.
#   - what the station sends goes out of direwolf as audio into an ALSA
#     "file" device; atest decodes it and every line must match what the
#     station wrote (source, path, payload), and the two heard packets
#     come out digipeated by the station (New-N, its call inserted).
# Usage: direwolf_peer.sh PATH/TO/kiss_tests   (exit 77: skipped)
set -uo pipefail
tests=$(realpath "${1:?usage: direwolf_peer.sh kiss_tests}")
skip() { echo "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "network namespaces need root (ip netns add)"
for tool in direwolf gen_packets atest ip; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps --test)"
done
ns="kivo-kiss-$$"
ip netns add "$ns" 2>/dev/null || skip "cannot make a network namespace here"
work=$(mktemp -d)
dw_pid=""
cleanup() {
  exec 3>&- 2>/dev/null
  [ -n "$dw_pid" ] && kill "$dw_pid" 2>/dev/null
  ip netns del "$ns" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
ip netns exec "$ns" ip link set lo up || skip "no loopback in the namespace"

port=8001
cd "$work"
printf '%s\n' 'W1AW>APRS,WIDE1-1:!4903.50N/07201.75W-Test from the air' \
  'K2XYZ-9>APRS,WIDE2-2:=4100.00N/07400.00W>Mobile' >heard1.txt
printf '%s\n' 'K3END>APRS:>a later packet' >heard2.txt
gen_packets -r 44100 -o heard1.wav heard1.txt >/dev/null
gen_packets -r 44100 -o heard2.wav heard2.txt >/dev/null

# Transmit audio goes to a file: raw 16-bit mono samples at 44100 Hz.
cat >.asoundrc <<ALSA
pcm.kivotx {
  type file
  slave.pcm "null"
  file "$work/tx.raw"
  format "raw"
}
ALSA
cat >direwolf.conf <<CONF
ADEVICE stdin kivotx
ARATE 44100
ACHANNELS 1
CHANNEL 0
MYCALL N0DW
MODEM 1200
KISSPORT $port
AGWPORT 0
CONF

# direwolf ends at the end of its input: keep the pipe open while the test runs.
mkfifo audio
HOME="$work" ip netns exec "$ns" direwolf -c direwolf.conf -t 0 <audio >direwolf.log 2>&1 &
dw_pid=$!
exec 3<>audio
for _ in $(seq 50); do
  grep -q "Ready to accept KISS TCP" direwolf.log && break
  sleep 0.1
done
grep -q "Ready to accept KISS TCP" direwolf.log || { cat direwolf.log; echo "FAIL: direwolf did not start"; exit 1; }

# The station runs in the namespace; once it is up it says "ready" and the audio flows.
KIVO_DIREWOLF_PORT=$port KIVO_DIREWOLF_DIR=$work \
  ip netns exec "$ns" "$tests" --gtest_filter='DirewolfPeer.*' >station.log 2>&1 &
station=$!
for _ in $(seq 300); do
  [ -e ready ] && break
  kill -0 "$station" 2>/dev/null || break
  sleep 0.1
done
cat heard1.wav >&3
sleep 3
cat heard2.wav >&3     # a later packet brings in lines that arrived together
head -c 88200 /dev/zero >&3
wait "$station"
station_rc=$?
cat station.log >&2
sleep 3                # let direwolf finish what it has queued to send
exec 3>&-
wait "$dw_pid"
dw_pid=""
[ "$station_rc" -eq 0 ] || { cat direwolf.log; echo "FAIL: the station test failed"; exit 1; }

# A WAV header for the raw transmit audio, then atest decodes it.
le() { local v=$1 n=$2 i; for ((i = 0; i < n; i++)); do printf "\\x$(printf %02x $(((v >> (8 * i)) & 255)))"; done; }
bytes=$(stat -c %s tx.raw 2>/dev/null || echo 0)
[ "$bytes" -gt 0 ] || { cat direwolf.log; echo "FAIL: direwolf sent nothing"; exit 1; }
{
  printf RIFF; le $((36 + bytes)) 4; printf WAVEfmt' '; le 16 4; le 1 2; le 1 2
  le 44100 4; le 88200 4; le 2 2; le 16 2; printf data; le "$bytes" 4; cat tx.raw
} >tx.wav
atest tx.wav 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >atest.log
grep -o 'K1KIS>.*' atest.log | sed 's/<0x0d>$//' >decoded.txt
echo "station sent:"; cat sent.txt
echo "atest decoded:"; cat decoded.txt
first=$(head -n 1 sent.txt)
[ -n "$first" ] || { echo "FAIL: the station wrote no packet"; exit 1; }
grep -qxF "$first" decoded.txt || { echo "FAIL: the first packet did not come out of direwolf"; exit 1; }
while IFS= read -r line; do
  grep -qxF "$line" sent.txt || { echo "FAIL: direwolf sent a packet the station did not: $line"; exit 1; }
done <decoded.txt
for digi in 'W1AW>APRS,K1KIS,WIDE1*:!4903.50N/07201.75W-Test from the air' \
  'K2XYZ-9>APRS,K1KIS*,WIDE2-1:=4100.00N/07400.00W>Mobile'; do
  grep -qF "$digi" atest.log || { grep '>' atest.log; echo "FAIL: not digipeated: $digi"; exit 1; }
done
echo "PASS"
