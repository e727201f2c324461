# frozen_string_literal: true

module Quillbin
  HttpResponse = Struct.new(:status, :body, :headers) do
    def text
      body.dup.force_encoding(Encoding::UTF_8).scrub('?')
    end
  end

  # HTTP for actions. Net::HTTP is loaded on first use, so actions that never call the network do
  # not pay for it. The runner exports the proxies the application found; requests to this machine
  # never go through them.
  module Web
    LOOPBACK_HOSTS = %w[localhost 127.0.0.1 ::1 [::1]].freeze
    MAX_REDIRECTS = 5

    def self.request(url, method: 'GET', headers: {}, body: nil, timeout: 60)
      require 'net/http'
      uri = URI(url)
      MAX_REDIRECTS.times do
        response = perform(uri, method, headers, body, timeout)
        location = response['location']
        unless response.is_a?(Net::HTTPRedirection) && location && %w[GET HEAD].include?(method.upcase)
          return HttpResponse.new(response.code.to_i, response.body.to_s, response.to_hash)
        end

        uri = uri.merge(location)
      end
      raise IOError, "Too many redirects for #{url}"
    end

    def self.perform(uri, method, headers, body, timeout)
      raise ArgumentError, "Not an HTTP address: #{uri}" unless uri.is_a?(URI::HTTP)

      http = if LOOPBACK_HOSTS.include?(uri.host)
               Net::HTTP.new(uri.hostname, uri.port, nil)
             else
               Net::HTTP.new(uri.hostname, uri.port)
             end
      http.use_ssl = uri.scheme == 'https'
      http.verify_mode = OpenSSL::SSL::VERIFY_NONE if http.use_ssl? && Quillbin.option('disable_ssl_verify') == '1'
      http.open_timeout = timeout
      http.read_timeout = timeout
      request = Net::HTTPGenericRequest.new(method.upcase, !body.nil?, method.upcase != 'HEAD', uri.request_uri, headers)
      request.body = body unless body.nil?
      http.start { |connection| connection.request(request) }
    end
    private_class_method :perform
  end
end
