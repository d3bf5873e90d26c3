#!/bin/sh
# Runs a PulseAudio server of the tests' own, for recording what a program plays as a listener
# would hear it:
#
#     tests/sound/pulse-server.sh DIR
#
# DIR (made if missing) holds everything of the server: its home, configuration and runtime
# folders, its socket DIR/runtime/native and its log DIR/server.log. Nothing of the user's own
# sound setup is read: no configuration file, no default script (-n), no D-Bus, no autospawn, and
# only anonymous clients on the private socket. The one sink, "tunes", is a null sink of 48 kHz
# mono; record what is played to it from its monitor, e.g.
#
#     parec --server=ADDRESS -d tunes.monitor --rate=48000 --channels=1 --format=s16le --raw
#
# Once the server answers, prints one line, its address for PULSE_SERVER or an ALSA pulse
# device's `server` ("unix:DIR/runtime/native"), then stays in the foreground until it is sent
# SIGTERM, SIGINT or SIGHUP (or the server ends), and stops the server on its way out. Fails with
# status 1 and the server's log on standard error when the server does not answer within 10 s.
# Runs as root (as CI does; the server then only warns) and as any other user.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
mkdir -p "$1"
dir=$(cd "$1" && pwd)
mkdir -p "$dir/home" "$dir/config" "$dir/runtime"
chmod 700 "$dir/runtime"
socket="$dir/runtime/native"
rm -f "$socket"

# The client config of the server's own tools, and of every client that names it: never spawn.
printf 'autospawn = no\n' > "$dir/client.conf"

env -i PATH="$PATH" HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" \
    XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime" \
    PULSE_STATE_PATH="$dir/home" PULSE_CLIENTCONFIG="$dir/client.conf" LANG=C \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --log-target=stderr --log-level=error \
    -L "module-null-sink sink_name=tunes rate=48000 channels=1" \
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
    > "$dir/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; exit 0' TERM INT HUP

tries=0
until env -i PATH="$PATH" HOME="$dir/home" PULSE_CLIENTCONFIG="$dir/client.conf" \
    pactl --server="unix:$socket" info > /dev/null 2>&1; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 100 ]; then
        echo "$0: the PulseAudio server did not start:" >&2
        cat "$dir/server.log" >&2
        kill "$server" 2>/dev/null || true
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
echo "unix:$socket"
wait "$server" || true
